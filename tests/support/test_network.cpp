// Two network namespaces joined by a virtual cable, inside a user namespace so that no privileges are needed.
#include "support/test_network.h"

namespace {

constexpr const char* KEEP_ALIVE = "echo ready; exec cat";

} // namespace

std::unique_ptr<TestNetwork> TestNetwork::Create() {
    std::unique_ptr<TestNetwork> network(new TestNetwork);
    const auto keep = [&](int host, const std::vector<std::string>& command) {
        network->keepers[host] = std::make_unique<ChildProcess>(command);
        return network->keepers[host]->WaitFor("ready");
    };
    const auto run = [&](int host, const std::string& script) {
        return ChildProcess(network->On(host, {"sh", "-ec", "PATH=$PATH:/usr/sbin:/sbin; " + script})).WaitForExit() ==
               0;
    };
    if (!keep(0, {"unshare", "-rn", "sh", "-c", KEEP_ALIVE}) ||
        !keep(1, network->On(0, {"unshare", "-n", "sh", "-c", KEEP_ALIVE})) ||
        !run(0, "ip link add lan type veth peer name lan netns " + std::to_string(network->keepers[1]->Pid())))
        return nullptr;
    for (int host : {0, 1})
        if (!run(host, std::string("ip address add ") + ADDRESSES[host] +
                           "/24 dev lan; ip link set lo up; ip link set lan up; ip route add default dev lan"))
            return nullptr;

    // The cable's ends report that they are running a moment after they are switched on.
    for (int host : {0, 1})
        if (!run(host, "until ip link show lan | grep -q 'state UP'; do sleep 0.05; done"))
            return nullptr;
    return network;
}

std::vector<std::string> TestNetwork::On(int host, const std::vector<std::string>& command) const {
    std::vector<std::string> whole{
        "nsenter", "--user", "--net", "--preserve-credentials", "--target", std::to_string(keepers[host]->Pid())};
    whole.insert(whole.end(), command.begin(), command.end());
    return whole;
}
