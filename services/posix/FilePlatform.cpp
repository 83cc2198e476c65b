// File calls of the native build. A handle holds the descriptor plus one, so that null means
// none.
#include "services/File.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {
namespace platform {

namespace {

// Descriptor 0 becomes handle 1; ToDescriptor takes the one off again.
FileHandle ToHandle(int fd) { return reinterpret_cast<FileHandle>(static_cast<intptr_t>(fd) + 1); }

int ToDescriptor(FileHandle handle) {
  return static_cast<int>(reinterpret_cast<intptr_t>(handle) - 1);
}

int32_t Open(const char *name, int flags, FileHandle *handle) {
  *handle = nullptr;
  // O_CLOEXEC keeps the descriptor out of child programs; mode 0644, narrowed by the umask,
  // applies only when O_CREAT makes a new file.
  int fd = ::open(name, flags | O_CLOEXEC, 0644);
  // A zero errno is reported as EIO, so a failure never returns 0, which callers take as success.
  if (fd < 0)
    return errno != 0 ? errno : EIO;
  *handle = ToHandle(fd);
  return 0;
}

} // namespace

int32_t OpenFileForReading(const char *name, FileHandle *handle) {
  return Open(name, O_RDONLY, handle);
}

int32_t CreateNewFile(const char *name, FileHandle *handle) {
  // O_EXCL makes the call fail with EEXIST when the name already exists.
  return Open(name, O_WRONLY | O_CREAT | O_EXCL, handle);
}

int32_t CreateFileAlways(const char *name, FileHandle *handle) {
  // O_TRUNC empties an existing file.
  return Open(name, O_WRONLY | O_CREAT | O_TRUNC, handle);
}

void CloseFile(FileHandle handle) {
  if (handle != nullptr)
    ::close(ToDescriptor(handle));
}

void DeleteFileNamed(const char *name) { ::unlink(name); }

int32_t ReadFile(FileHandle handle, void *bytes, int32_t n, int32_t *done) {
  *done = 0;
  auto *at = static_cast<char *>(bytes);
  // Loops until n bytes are read or the file ends; a smaller *done means the end was reached.
  while (*done < n) {
    ssize_t got = ::read(ToDescriptor(handle), at + *done, static_cast<size_t>(n - *done));
    if (got < 0) {
      // A call cut short by a signal is tried again.
      if (errno == EINTR)
        continue;
      return errno != 0 ? errno : EIO;
    }
    if (got == 0)
      break; // end of the file
    *done += static_cast<int32_t>(got);
  }
  return 0;
}

int32_t WriteFile(FileHandle handle, const void *bytes, int32_t n) {
  const auto *at = static_cast<const char *>(bytes);
  int32_t done = 0;
  while (done < n) {
    ssize_t put = ::write(ToDescriptor(handle), at + done, static_cast<size_t>(n - done));
    if (put < 0) {
      if (errno == EINTR)
        continue;
      return errno != 0 ? errno : EIO;
    }
    // A write accepting nothing is taken as a full disk, so the loop cannot spin forever.
    if (put == 0)
      return ENOSPC;
    done += static_cast<int32_t>(put);
  }
  return 0;
}

int32_t FlushFile(FileHandle handle) {
  // Returns only once the data have reached the device.
  if (::fsync(ToDescriptor(handle)) != 0)
    return errno != 0 ? errno : EIO;
  return 0;
}

int32_t ReplaceFileWith(const char *from, const char *to) {
  // A file without any write permission counts as read-only, whoever runs the program.
  struct stat old;
  // When to cannot be examined (for example it does not exist), the check and the permission copy
  // are skipped and the rename simply moves the file.
  if (::stat(to, &old) == 0) {
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      return EACCES;
    ::chmod(from, old.st_mode & 07777); // the new file keeps the old one's permissions
  }
  // The rename replaces to in one step, but fails with EXDEV when the names lie on different file
  // systems.
  if (std::rename(from, to) != 0)
    return errno != 0 ? errno : EIO;
  return 0;
}

} // namespace platform
} // namespace app
