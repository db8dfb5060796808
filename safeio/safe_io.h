// What every program of the tool-chain does with its standard streams and
// its files, so that a hostile or careless start cannot make it read or
// write the wrong file or report a failure as success.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so
// that no file the program opens takes a standard stream's number (and what
// it writes there goes nowhere instead of into that file). Called first
// thing in main.
void open_standard_streams();

// True when the name (links followed) is the regular file open on fd: the
// same device and inode. An output named so would destroy its own input.
bool names_open_file(const char *name, int fd);
// True when both names (links followed) are one regular file.
bool same_regular_file(const char *a, const char *b);

// Asked when a read or an open is interrupted by a signal: true ends it
// (with EINTR), false tries again.
using INTERRUPTED = bool (*)();

// Reads the whole file, at most `limit` bytes; false with errno's value in
// `error`, EFBIG when the file holds more. An interrupted read or open is
// tried again unless `stop` says otherwise (null: always again).
bool read_limited_file(const std::string &path, size_t limit, std::string &bytes, int &error,
                       INTERRUPTED stop = nullptr);

// Writes all of bytes to fd, also after a partial or interrupted write;
// false with errno's value in `error`.
bool write_all(int fd, std::string_view bytes, int &error);

// Makes `name` hold `bytes`. A device (a name under /dev or /proc, or any
// file that is not regular or a directory) is written directly, as it is;
// otherwise the bytes go into a
// new file made with mkstemp in name's own folder, which is renamed onto
// name when it is complete: name is never left half written, and a link at
// name is replaced, not written through. The new file has the permissions a
// file created by the program would have. false with errno's value.
bool write_file_replacing(const std::string &name, std::string_view bytes, int &error);

// True when `name` lies under /dev or /proc, or exists and is neither a
// regular file nor a directory (links followed): a device, a pipe or a
// socket, written as it is.
bool is_special_file(const std::string &name);

// Flushes and closes the standard output; false with errno's value in
// `error` when anything written to it was lost.
bool close_standard_output(int &error);
