#pragma once
// Thin wrapper over the host's file functions for reading and writing whole
// files of the game folder. Every operation returns 1 on success and 0 on
// failure; the last error (errno) is kept for inspection. Paths are game
// paths (see platform/Files.h).

#include <cstdint>

class FileObject {
 public:
  FileObject() = default;
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;
  ~FileObject();

  // mode 1: write (create or truncate); any other mode: read an existing file.
  int Open(const char* path, int mode);
  int Close();
  int Read(void* buffer, std::uint32_t count, std::uint32_t* countRead = nullptr);
  // Writes, then flushes the file to disk.
  int Write(const void* buffer, std::uint32_t count, std::uint32_t* countWritten = nullptr);
  // method 0 from the start, 1 from the current position, 2 from the end.
  int Seek(std::int32_t distance, int method);
  // Size in bytes; 0 when no file is open or the size cannot be read.
  std::uint32_t Size();
  bool IsOpen() const { return fd_ >= 0; }
  int LastError() const { return lastError_; }

 private:
  int fd_ = -1;
  int lastError_ = 0;
};

// The names the rest of the game uses.
inline int OpenFileObject(FileObject& f, const char* path, int mode) { return f.Open(path, mode); }
inline int CloseFileObject(FileObject& f) { return f.Close(); }
inline int ReadFileObject(FileObject& f, void* buffer, std::uint32_t count, std::uint32_t* countRead = nullptr) {
  return f.Read(buffer, count, countRead);
}
inline int WriteFileObject(FileObject& f, const void* buffer, std::uint32_t count,
                           std::uint32_t* countWritten = nullptr) {
  return f.Write(buffer, count, countWritten);
}
inline int SeekFileObject(FileObject& f, std::int32_t distance, int method) { return f.Seek(distance, method); }
inline std::uint32_t GetFileObjectSize(FileObject& f) { return f.Size(); }
