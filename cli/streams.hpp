// Where the program's bytes come from and go to. The program reads and writes file
// descriptors; the tests and fuzzers put their own sources and sinks in their place.
#pragma once

#include <cstddef>

namespace reckon::cli {

class byte_source {
public:
    // Reads up to `capacity` bytes into `into`, waiting for at least one. Returns the count
    // read, 0 at the end of input, or -1 with errno set when the read failed.
    virtual std::ptrdiff_t read(char* into, std::size_t capacity) noexcept = 0;

protected:
    ~byte_source() = default;
};

class byte_sink {
public:
    // Writes all `size` bytes of `bytes`. Returns 0, or the errno value of the failure.
    virtual int write(const char* bytes, std::size_t size) noexcept = 0;

protected:
    ~byte_sink() = default;
};

// The descriptors of standard input, output and error, the same numbers on every platform.
inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

// A file descriptor, read as the platform reads its standard input. On POSIX systems and WASI
// that is read(2), the bytes as they are; interrupted reads are retried, and a descriptor that
// was left non-blocking is waited for rather than taken for a failure. On Windows it is the C
// runtime's text mode: CR LF comes in as a line feed and Ctrl-Z ends the input, as fgets there sees
// it.
class descriptor_source final : public byte_source {
public:
    explicit descriptor_source(int descriptor) noexcept : descriptor_(descriptor) {}
    std::ptrdiff_t read(char* into, std::size_t capacity) noexcept override;

private:
    int descriptor_;
};

// A file descriptor written until every byte is out, with the same retries; on Windows in
// text mode, each line feed going out as CR LF.
class descriptor_sink final : public byte_sink {
public:
    explicit descriptor_sink(int descriptor) noexcept : descriptor_(descriptor) {}
    int write(const char* bytes, std::size_t size) noexcept override;

private:
    int descriptor_;
};

}  // namespace reckon::cli
