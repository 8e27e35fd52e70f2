#include "count_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "plain_models.hpp"

namespace {

using reckon::cli::read_count;

TEST(ReadCount, Examples) {
    const struct {
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {"583987", 583987},
        {"0x7E900", 518400},
        {"0X7e900", 518400},
        {"01764400", 518400},
        {"+518400", 518400},
        {"518400xyz", 518400},
        {" \t\n\v\f\r42", 42},
        {"0999", 0},
        {"abc", 0},
        {"-0", 0},
        {"", 0},
        {"-", 0},
        {"+-5", 0},
        {"- 5", 0},
        {"0x", 0},
        {"0xg", 0},
        {"0x-1", 0},
        {"08", 0},
        {"-0x10", -16},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999", INT32_MIN},
        {"0xffffffffffffffffffffff", INT32_MAX},
        {"-0x80000000", INT32_MIN},
        {"00000000000000000000000000017", 15},
        {"123456789012345678901234567890", INT32_MAX},
        // Past 20 digits, values whose remainder by 2^64 is small: an accumulator that wraps
        // would read 7 or 583987.
        {"184467440737095516167", INT32_MAX},
        {"-184467440737095516167", INT32_MIN},
        {"1844674407370955745587", INT32_MAX},
        {"0x10000000000000000000007", INT32_MAX},
        {"010000000000000000000007", INT32_MAX},
        // The bytes on either side of the digits, '/' and ':', end a count, in the byte loop
        // and in the eight-digit step alike.
        {"58:", 58},
        {"58/", 58},
        {":58", 0},
        {"/58", 0},
        {"1234567:9", 1234567},
        {"1234567/9", 1234567},
        {"12345678:", 12345678},
        {"123:5678901", 123},
        {"1234/678901", 1234},
        {"12345678/12345678", 12345678},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_count(c.text), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(read_count(c.text), reckon::plain::count(c.text)) << '"' << c.text << '"';
    }
}

TEST(ReadCount, StopsAtTheEndOfItsTextAndAtAZeroByte) {
    EXPECT_EQ(read_count(std::string_view("12345", 3)), 123);
    EXPECT_EQ(read_count(std::string_view("0x1f", 2)), 0);  // "0x" and no digit within the text
    EXPECT_EQ(read_count(std::string_view("0x1f", 3)), 1);
    EXPECT_EQ(read_count(std::string_view("-", 1)), 0);
    EXPECT_EQ(read_count(std::string_view("12\0"
                                          "34",
                                          5)),
              12);
}

// Texts made of the characters that matter to the rule, so that random texts keep hitting
// prefixes, signs, base digits, white space and overflow.
TEST(ReadCount, AgreesWithStrtolOnRandomTexts) {
    static const char alphabet[] = " \t\n\r\v\f+-00001112345678999aAfFgxXz*/:@\x01\xff";
    std::mt19937 random(20261222);
    std::uniform_int_distribution<std::size_t> length(0, 30);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
    for (int i = 0; i < 200000; ++i) {
        std::string text(length(random), ' ');
        for (char& c : text) {
            c = alphabet[pick(random)];
        }
        ASSERT_EQ(read_count(text), reckon::plain::count(text)) << '"' << text << '"';
    }
}

// Every value near the saturation bounds and the powers of the bases, in every base.
TEST(ReadCount, AgreesWithStrtolAroundTheBounds) {
    for (const long long center : {0LL, 1LL << 31, (1LL << 32), (1LL << 62)}) {
        for (long long delta = -3; delta <= 3; ++delta) {
            const long long value = center + delta;
            for (const char* sign : {"", "+", "-"}) {
                for (const char* format : {"%s%lld", "%s0%llo", "%s0x%llx", "%s0X%llX"}) {
                    char text[64];
                    std::snprintf(text, sizeof text, format, sign, value < 0 ? -value : value);
                    ASSERT_EQ(read_count(text), reckon::plain::count(text)) << text;
                }
            }
        }
    }
}

}  // namespace
