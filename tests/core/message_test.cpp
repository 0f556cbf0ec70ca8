// The wire encodings, and the reader of outside bytes.
#include "core/byte_reader.h"
#include "core/message.h"
#include "support/core_fixture.h"

#include <gmock/gmock.h>

namespace {

Bytes Written(const sizebuf& buffer) {
    return {buffer.Contents().begin(), buffer.Contents().end()};
}

TEST(Message, ValuesHaveTheirWireForm) {
    SZ_PutShort(net_incoming, -2);
    SZ_PutLong(net_incoming, 0x01020304);
    SZ_PutFloat(net_incoming, 1);
    // Coordinates travel as eighths in 16 bits: -0.06 becomes 0, 4095.9 becomes 32767, and 4096
    // becomes 32768, which reads back as -4096.
    SZ_PutPoint(net_incoming, {-0.06f, 4095.9f, 4096});
    // An angle is rounded to 256 steps: 359 is 255.3 and gives 255, 359.5 is 255.6 and wraps to 0,
    // and -90 gives 192.
    for (float angle : {359.0f, 359.5f, -90.0f})
        SZ_PutAngle(net_incoming, angle);
    SZ_PutByte(net_incoming, 4);
    SZ_AppendString(net_incoming, "ab");
    // Appending drops the zero that ends the previous string. The 4 before the first append isn't
    // a zero, so it stays.
    SZ_AppendString(net_incoming, "cd");
    EXPECT_EQ(Written(net_incoming), (Bytes{0xFE, 0xFF, 4,    3,   2, 1,   0, 0,   0x80, 0x3F, 0,   0, 0xFF,
                                            0x7F, 0,    0x80, 255, 0, 192, 4, 'a', 'b',  'c',  'd', 0}));

    InMsg_Rewind();
    EXPECT_EQ(InMsg_Short(), -2);
    EXPECT_EQ(InMsg_Long(), 0x01020304);
    EXPECT_EQ(InMsg_Float(), 1);
    EXPECT_EQ(InMsg_Point(), (Vec3{0, 4095.875f, -4096}));
    EXPECT_EQ(InMsg_Char(), -1);
    EXPECT_EQ(InMsg_Byte(), 0);
    EXPECT_EQ(InMsg_Angle(), -90);
    EXPECT_EQ(InMsg_String(), "\4abcd");
    EXPECT_FALSE(inmsg_overrun);
}

TEST(Message, ReadingStopsAtTheEnd) {
    SZ_PutString(net_incoming, std::string(3000, 'x'));
    SZ_PutByte(net_incoming, 7);
    InMsg_Rewind();
    // The result is cut, but the reader still goes past all 3000 characters. One byte is left: too
    // little for a short or a float, which consume nothing, so the 7 can still be read.
    EXPECT_EQ(InMsg_String().size(), 2047u);
    EXPECT_EQ(InMsg_Short(), -1);
    EXPECT_EQ(InMsg_Float(), -1);
    EXPECT_TRUE(inmsg_overrun);
    EXPECT_EQ(InMsg_Byte(), 7);
}

TEST(Message, OverflowEmptiesOnlyABufferThatAllowsIt) {
    CoreFixture core;
    MessageBuffer<5> buffer;
    SZ_PutShort(buffer, 1);
    // Two bytes are used and four more make 6, one beyond the buffer.
    EXPECT_EQ(ErrorText<FatalError>([&] { SZ_PutLong(buffer, 2); }), "SZ_GetSpace: overflow without allowoverflow set");
    buffer.allow_overflow = true;
    SZ_PutLong(buffer, 2);
    EXPECT_TRUE(buffer.overflowed);
    // The short is gone: the buffer was emptied first and the long written from its start.
    EXPECT_EQ(Written(buffer), (Bytes{2, 0, 0, 0}));
    // Fatal even with overflow allowed, since emptying the buffer wouldn't make room.
    EXPECT_EQ(ErrorText<FatalError>([&] { SZ_GetSpace(buffer, 6); }), "SZ_GetSpace: 6 is > full buffer size");
}

TEST(ByteReader, RefusesEveryRunOutsideItsBytes) {
    const Bytes bytes(8);
    const ByteReader reader(bytes);
    // The last three end one byte too far, start beyond the end with an empty run, and would
    // overflow if offset and count were simply added.
    for (const auto& [offset, count] : {std::pair<int64_t, int64_t>{-1, 1}, {0, -1}, {5, 4}, {9, 0}, {1, INT64_MAX}})
        EXPECT_THROW(reader.Slice(offset, count), DamagedData) << offset << " " << count;
    EXPECT_THROW(reader.At(5).I32(), DamagedData);
    EXPECT_EQ(reader.At(4).I32(), 0);
}

} // namespace
