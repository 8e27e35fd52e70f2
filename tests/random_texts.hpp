// Random inputs that keep hitting what the count text and pieces rules care about: signs,
// prefixes and digits of every base, values past the 32-bit range, white space, zero bytes,
// carriage returns, lines of 0 to 200 bytes, and no line feed at the end.
#pragma once

#include <random>
#include <string>

namespace reckon::testing {

// A count text: a number in some base with surroundings, or bytes of the rule's alphabet.
inline std::string random_count_text(std::mt19937& random) {
    static constexpr const char* shapes[] = {"%s%u", "%s0x%x", "%s0X%X", "%s0%o", "%s%u%u"};
    static constexpr const char* signs[] = {"", "", "-", "+", " ", "\t-", "--", " +"};
    static const char alphabet[] = "0123456789abcdefxX +-\t\r\v\f\n\0\x80\xff";
    if (random() % 4 == 0) {
        std::string text(random() % 24, ' ');
        for (char& c : text) {
            c = alphabet[random() % (sizeof alphabet - 1)];
        }
        return text;
    }
    char text[64];
    const unsigned value = static_cast<unsigned>(random()) >> (random() % 32);
    const int n = std::snprintf(text, sizeof text, shapes[random() % std::size(shapes)],
                                signs[random() % std::size(signs)], value, value);
    std::string result(text, static_cast<std::size_t>(n));
    if (random() % 3 == 0) {
        result += alphabet[random() % (sizeof alphabet - 1)];
    }
    return result;
}

// Lines of 0 to 200 bytes with a count text at offset 13 or anywhere, most ending in a line
// feed.
inline std::string random_filter_input(std::mt19937& random, int lines) {
    std::string input;
    for (int line = 0; line < lines; ++line) {
        std::string text = random() % 5 == 0 ? "" : "ABCDEFGHIJKL ";
        text += random_count_text(random);
        if (random() % 6 == 0) {
            text.insert(random() % (text.size() + 1), std::string(random() % 120, '7'));
        }
        text.resize(std::min<std::size_t>(text.size(), random() % 201));
        input += text;
        if (random() % 8 != 0) {
            input += random() % 10 == 0 ? "\r\n" : "\n";
        }
    }
    return input;
}

}  // namespace reckon::testing
