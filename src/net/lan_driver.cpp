// What the LAN drivers share.
#include "net/lan_driver.h"

#include "core/args.h"
#include "core/error.h"
#include "net/net.h"

// Reads the interface from -ip for the LAN drivers and names the server after the machine; a
// missing or unusable address after -ip ends the program.
uint32_t Lan_BindAddress() {
    if (!COM_HasArg("-ip"))
        return IP_ANY;
    const std::optional<std::string_view> word = COM_ArgAfter("-ip");
    if (!word)
        Sys_Fatal("NET_Init: you must specify an IP address after -ip");
    const std::string text(*word);
    const std::optional<uint32_t> ip = Sys_ParseAddress(text);
    if (!ip || *ip == IP_BROADCAST)
        Sys_Fatal("%s is not a valid IP address", text.c_str());
    return *ip;
}

uint32_t Lan_LocalAddress() {
    const uint32_t bound = Lan_BindAddress();
    return bound == IP_ANY ? Sys_InterfaceAddress() : bound;
}

void Lan_NameServerAfterMachine() {
    constexpr size_t MAX_NAME_LENGTH = 15;
    if (!NET_IsUnnamed())
        return;
    std::string name = Sys_MachineName();
    // A name of digits and dots alone is an IP address and stays whole. Any other is cut at its
    // first dot or at 15 characters, so games.example becomes games.
    if (name.find_first_not_of("0123456789.") != std::string::npos)
        name = name.substr(0, std::min(name.find('.'), MAX_NAME_LENGTH));
    Cvar_Set("hostname", name);
}
