// Random inputs that keep hitting what the count text and pieces rules care about: signs,
// prefixes and digits of every base, values past the 32-bit range, white space, zero bytes,
// carriage returns, lines of 0 to 200 bytes, and no line feed at the end.
#pragma once

#include <algorithm>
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
    // One draw to a statement: the order in which a call's arguments are evaluated differs
    // between compilers and targets, and the texts must be the same on every platform.
    const unsigned bits = static_cast<unsigned>(random());
    const unsigned value = bits >> (random() % 32);
    const char* const shape = shapes[random() % std::size(shapes)];
    const char* const sign = signs[random() % std::size(signs)];
    char text[64];
    const int n = std::snprintf(text, sizeof text, shape, sign, value, value);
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
            const std::size_t at = random() % (text.size() + 1);
            text.insert(at, std::string(random() % 120, '7'));
        }
        text.resize(std::min<std::size_t>(text.size(), random() % 201));
        input += text;
        if (random() % 8 != 0) {
            input += random() % 10 == 0 ? "\r\n" : "\n";
        }
    }
    return input;
}

// Runs of lines that repeat one count text, with other first 13 bytes and line ends, each run
// now and then followed by a text that differs from it in one byte or in its length: what the
// program's memory of the last piece must tell apart.
inline std::string repeated_texts_input(std::mt19937& random, int runs) {
    std::string input;
    for (int run = 0; run < runs; ++run) {
        std::string text = random_count_text(random);
        text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
        if (random() % 3 == 0) {
            text.insert(0, std::string(random() % 20, '0'));  // the lengths past a word or two
        }
        for (auto copies = 1 + random() % 4; copies > 0; --copies) {
            std::string line = "ABCDEFGHIJKL " + text;
            line[random() % 12] = 'x';
            input += line + (random() % 4 == 0 ? "\r\n" : "\n");
        }
        const auto change = random() % 4;
        if (change == 0 && !text.empty()) {
            text[random() % text.size()] ^= 1;
        } else if (change == 1 && !text.empty()) {
            text.pop_back();
        } else if (change == 2) {
            text += '7';
        } else {
            continue;
        }
        input += "ABCDEFGHIJKL " + text + '\n';
    }
    return input;
}

}  // namespace reckon::testing
