// Writing and reading the values of messages.
#include "core/message.h"

#include "core/byte_reader.h"
#include "core/console.h"
#include "core/numbers.h"

namespace {

// Writes values into a sizebuf and reads them back from net_incoming. Writers get their room from
// SZ_GetSpace, which handles a full buffer, and numbers go out lowest byte first. Readers go
// through ReadValue and share inmsg_cursor and inmsg_overrun, so InMsg_Rewind belongs before a new
// message, and values must be read in the order they were written.
constexpr float COORD_STEPS = 8;
constexpr float ANGLE_STEPS_PER_DEGREE = 0.71111113f;
constexpr float DEGREES_PER_ANGLE_STEP = 360.0f / 256;

void PutLittleEndian(sizebuf& buffer, int value, size_t count) {
    for (uint8_t& byte : SZ_GetSpace(buffer, count)) {
        // Higher bits are dropped without notice: 70000 put as a short arrives as 4464.
        byte = static_cast<uint8_t>(value);
        value >>= 8;
    }
}

// The unary plus in the return type widens small integers to int, so -1 differs from every
// unsigned byte. For signed values only inmsg_overrun tells a failure from a real -1.
template <class Value>
auto ReadValue(Value (ByteReader::*read)()) -> decltype(+Value()) {
    // The cursor stays put on failure: at 8 of 10 bytes a long fails, yet a short can still be
    // read.
    if (inmsg_cursor + int{sizeof(Value)} > net_incoming.length) {
        inmsg_overrun = true;
        return -1;
    }
    ByteReader reader = ByteReader(net_incoming.Contents()).At(inmsg_cursor);
    inmsg_cursor += sizeof(Value);
    return (reader.*read)();
}

} // namespace

std::span<uint8_t> SZ_GetSpace(sizebuf& buffer, size_t count) {
    if (count > static_cast<size_t>(buffer.Room())) {
        if (!buffer.allow_overflow)
            Sys_Fatal("SZ_GetSpace: overflow without allowoverflow set");
        // Such a write would not fit even into an empty buffer, so a reset can't help.
        if (count > buffer.storage.size())
            Sys_Fatal("SZ_GetSpace: %zu is > full buffer size", count);
        buffer.overflowed = true;
        Con_Write("SZ_GetSpace: overflow");
        SZ_Reset(buffer);
    }
    const std::span<uint8_t> space = buffer.storage.subspan(buffer.length, count);
    buffer.length += static_cast<int>(count);
    return space;
}

void SZ_AppendBytes(sizebuf& buffer, ByteSpan bytes) {
    std::copy(bytes.begin(), bytes.end(), SZ_GetSpace(buffer, bytes.size()).begin());
}

void SZ_AppendString(sizebuf& buffer, std::string_view text) {
    // Stepping back over the NUL joins the texts: "ab" and then "cd" leave "abcd" with one NUL, 5
    // bytes.
    if (buffer.length > 0 && buffer.Contents().back() == 0)
        buffer.length--;
    SZ_PutString(buffer, text);
}

void SZ_PutChar(sizebuf& buffer, int value) {
    PutLittleEndian(buffer, value, 1);
}

void SZ_PutByte(sizebuf& buffer, int value) {
    PutLittleEndian(buffer, value, 1);
}

void SZ_PutShort(sizebuf& buffer, int value) {
    PutLittleEndian(buffer, value, 2);
}

void SZ_PutLong(sizebuf& buffer, int value) {
    PutLittleEndian(buffer, value, 4);
}

void SZ_PutFloat(sizebuf& buffer, float value) {
    SZ_PutLong(buffer, std::bit_cast<int>(value));
}

void SZ_PutString(sizebuf& buffer, std::string_view text) {
    const ByteSpan characters = AsBytes(Com_UpToNul(text));
    const std::span<uint8_t> space = SZ_GetSpace(buffer, characters.size() + 1);
    *std::copy(characters.begin(), characters.end(), space.begin()) = 0;
}

void SZ_PutCoord(sizebuf& buffer, float value) {
    // Eighths of a unit, cut toward zero: 10.3 becomes 82 and is read back as 10.25. A short holds
    // about 4096 units either way.
    SZ_PutShort(buffer, Com_TruncateToInt(value * COORD_STEPS));
}

void SZ_PutAngle(sizebuf& buffer, float degrees) {
    // Adding a half with the angle's sign makes the truncation round to the nearest step. 270
    // degrees is step 192, which InMsg_Angle reads as -64, or -90 degrees.
    SZ_PutByte(buffer, Com_TruncateToInt(degrees * ANGLE_STEPS_PER_DEGREE + (degrees >= 0 ? 0.5 : -0.5)));
}

void SZ_PutPoint(sizebuf& buffer, Vec3 point) {
    for (float coordinate : {point.x, point.y, point.z})
        SZ_PutCoord(buffer, coordinate);
}

void InMsg_Rewind() {
    inmsg_cursor = 0;
    inmsg_overrun = false;
    Con_DevWrite("Reseted reading counter...\n");
}

int InMsg_Char() {
    return ReadValue(&ByteReader::I8);
}

int InMsg_Byte() {
    return ReadValue(&ByteReader::U8);
}

int InMsg_Short() {
    return ReadValue(&ByteReader::I16);
}

int InMsg_Long() {
    return ReadValue(&ByteReader::I32);
}

float InMsg_Float() {
    return ReadValue(&ByteReader::F32);
}

float InMsg_Coord() {
    return static_cast<float>(InMsg_Short()) / COORD_STEPS;
}

float InMsg_Angle() {
    return static_cast<float>(InMsg_Char()) * DEGREES_PER_ANGLE_STEP;
}

Vec3 InMsg_Point() {
    // Braces fix the order of the reads as x, y, z; arguments of a function call would not.
    return {InMsg_Coord(), InMsg_Coord(), InMsg_Coord()};
}

std::string InMsg_String() {
    std::string text;
    // Both the NUL and the -1 of an overrun end the loop. Characters beyond the limit are still
    // read, so the cursor ends up behind the whole text.
    for (int c = InMsg_Byte(); c > 0; c = InMsg_Byte())
        if (text.size() < MAX_MESSAGE_STRING)
            text += static_cast<char>(c);
    return text;
}
