// Where the program's bytes come from and go to. The program reads and writes file
// descriptors; the tests and fuzzers put their own sources and sinks in their place.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace reckon::cli {

class byte_source {
public:
    // Reads up to `capacity` bytes into `into`, waiting for at least one. Returns the count
    // read, 0 at the end of input, or -1 with errno set when the read failed.
    virtual ssize_t read(char* into, std::size_t capacity) noexcept = 0;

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

// A file descriptor read with read(2); interrupted reads are retried, and a descriptor that
// was left non-blocking is waited for rather than taken for a failure.
class descriptor_source final : public byte_source {
public:
    explicit descriptor_source(int descriptor) noexcept : descriptor_(descriptor) {}
    ssize_t read(char* into, std::size_t capacity) noexcept override;

private:
    int descriptor_;
};

// A file descriptor written with write(2) until every byte is out, with the same retries.
class descriptor_sink final : public byte_sink {
public:
    explicit descriptor_sink(int descriptor) noexcept : descriptor_(descriptor) {}
    int write(const char* bytes, std::size_t size) noexcept override;

private:
    int descriptor_;
};

}  // namespace reckon::cli
