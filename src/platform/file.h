#pragma once
// Byte streams with the game's line rules: a line is read up to LF, NUL or the end (the LF or NUL is
// consumed) with every CR dropped; lines are written as one byte per character and CR LF.
// Numbers are 32-bit little-endian; a value past the end reads as 0. Every operation on a null
// stream is a no-op. "incbin::NAME" opens a file registered with sys_embed_file, read-only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TByteStream;
using TByteStreamRef = std::shared_ptr<TByteStream>;
struct TDirListing;
using TDirListingRef = std::shared_ptr<TDirListing>;

// A reader names the most bytes its format can hold: a larger file is refused unread (with a line
// on standard error), as damaged, so that a huge or sparse file never costs its size in memory.
constexpr size_t file_default_max_bytes = size_t(1) << 20;
TByteStreamRef file_open_read(const std::string& path, size_t max_bytes = file_default_max_bytes);
// The same for a format whose reader looks at a file's start only: a longer file reads as its first
// max_bytes bytes rather than as no file.
TByteStreamRef file_open_read_start(const std::string& path, size_t max_bytes);
TByteStreamRef file_open_write(const std::string& path);     // creates or truncates
TByteStreamRef file_open(const std::string& path);           // read and write, never creates
void file_create_empty(const std::string& path);             // deletes an existing file first
// 0; -1 when a write stream could not take its file's place (a write failed, or the rename), in
// which case the file that was there before is kept.
int file_close(const TByteStreamRef& s);
int file_size(const TByteStreamRef& s);
int file_pos(const TByteStreamRef& s);
void file_seek(const TByteStreamRef& s, int pos);
int file_at_end(const TByteStreamRef& s);                    // 1 once the position reached the size
std::string file_read_line(const TByteStreamRef& s);         // "" at the end
int32_t file_read_i32(const TByteStreamRef& s);
float file_read_f32(const TByteStreamRef& s);
void file_write_line(const TByteStreamRef& s, const std::string& text);
void file_write_i32(const TByteStreamRef& s, int32_t v);
void file_write_f32(const TByteStreamRef& s, float v);
std::string file_working_dir();                              // no trailing separator
// Lists a folder without the temporary files of saves in progress; null for a missing folder.
TDirListingRef file_dir_open(const std::string& path);
std::string file_dir_next(const TDirListingRef& dir);        // "" after the last entry
void file_dir_close(const TDirListingRef& dir);
// Only regular files are read: a named pipe, a device or a folder where a file should be opens
// as no file at all (with a line on standard error), and no open ever waits.
// The whole content of a file, found as file_open_read finds it; false when it cannot be read.
bool file_read_bytes(const std::string& path, std::vector<uint8_t>& bytes, size_t max_bytes = file_default_max_bytes);
bool file_exists(const std::string& path);                    // whether a regular file is there
// Removes the temporary files that saves cut short (the game killed mid-save) left in `folder`,
// never a save's target and never one young enough to belong to a save still running. Gives how
// many went.
int file_remove_stale_saves(const std::string& folder);
// Whether anything stands at the path (found as file_open_read finds it), readable or not: tells a
// file that is missing from one that is there but cannot be used.
bool file_present(const std::string& path);
