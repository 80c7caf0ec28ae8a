/*
 * Carries out file operations on POSIX calls and turns a failed one into a Status that names the
 * operation, the path and the reason. FileDescriptor owns each opened file, so an early return
 * still closes it, and open, read and write are repeated when a signal interrupts them. Replacing
 * a file durably takes three calls in order: WriteDurably to another name, Rename over the target,
 * then SyncFolder on its folder.
 */
#include "platform/services/native_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

FileSystem::Status ErrnoStatus(const char* what, const std::string& path) {
  // Copied first, because building the message may change errno. For the same reason this must be
  // called right after the failed call.
  const int error = errno;
  std::string message = std::string(what) + " " + path + ": " + std::strerror(error);
  // A missing parent folder gives ENOENT too, so creating a file inside one also reports NotFound.
  if (error == ENOENT) return FileSystem::Status::NotFound(std::move(message));
  return FileSystem::Status::Failed(std::move(message));
}

// Closes on every path out; a close error after a successful write still counts as a failure.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    // Forgotten before closing, so the destructor cannot close the same number again after another
    // open has been given it.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    // O_CLOEXEC keeps the descriptor from leaking into a program started by exec.
    fd = ::open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // One write may take only part of the data: if 4096 of 10000 bytes go out, the next turn
    // writes the remaining 5904.
    data.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

FileSystem& FileSystem::Native() {
  static NativeFileSystem native;
  return native;
}

FileSystem::Status NativeFileSystem::Read(const std::string& path, size_t maxBytes,
                                          std::string& contents) {
  contents.clear();
  // Without O_NONBLOCK opening a named pipe waits for a writer forever; only regular files are read.
  FileDescriptor file(OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK));
  if (file.get() < 0) return ErrnoStatus("cannot open", path);
  struct stat info {};
  // Asks about the opened descriptor, not the path, so the file checked is the file read even if
  // the path is replaced meanwhile.
  if (::fstat(file.get(), &info) != 0) return ErrnoStatus("cannot inspect", path);
  if (!S_ISREG(info.st_mode)) return Status::Failed("cannot read " + path + ": not a regular file");
  char buffer[4096];
  // Goes on until the limit is passed or the file ends. With maxBytes 5000, two full reads give
  // 8192 bytes, which are then cut to 5001, enough to show that the file is too large.
  while (contents.size() <= maxBytes) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return ErrnoStatus("cannot read", path);
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<size_t>(got));
  }
  if (contents.size() > maxBytes + 1) contents.resize(maxBytes + 1);
  return Status::Ok();
}

FileSystem::Status NativeFileSystem::WriteDurably(const std::string& path,
                                                  std::string_view contents) {
  // The old contents are gone once this succeeds, so a later failure leaves an empty or partial
  // file at this path.
  FileDescriptor file(OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
  if (file.get() < 0) return ErrnoStatus("cannot create", path);
  if (!WriteAll(file.get(), contents)) return ErrnoStatus("cannot write", path);
  if (::fsync(file.get()) != 0) return ErrnoStatus("cannot flush", path);
  if (!file.Close()) return ErrnoStatus("cannot close", path);
  return Status::Ok();
}

FileSystem::Status NativeFileSystem::Append(const std::string& path, std::string_view contents) {
  FileDescriptor file(OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644));
  if (file.get() < 0) return ErrnoStatus("cannot open", path);
  struct stat before {};
  if (::fstat(file.get(), &before) != 0) return ErrnoStatus("cannot inspect", path);
  if (!WriteAll(file.get(), contents)) {
    // The reason is taken before ftruncate, which could overwrite errno.
    Status failure = ErrnoStatus("cannot append to", path);
    // Leave no partial line behind for the next append to run into.
    if (::ftruncate(file.get(), before.st_size) != 0) failure.message += " (partial line left)";
    return failure;
  }
  // Success here means the system accepted the data, not that it reached storage: unlike
  // WriteDurably, there is no fsync.
  if (!file.Close()) return ErrnoStatus("cannot close", path);
  return Status::Ok();
}

FileSystem::Status NativeFileSystem::Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    return ErrnoStatus("cannot rename", from + " to " + to);
  return Status::Ok();
}

FileSystem::Status NativeFileSystem::Remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return ErrnoStatus("cannot remove", path);
  return Status::Ok();
}

bool NativeFileSystem::Exists(const std::string& path) {
  struct stat info {};
  // Follows symbolic links, so a link to a missing target counts as absent. Any other failure,
  // such as a parent folder that may not be searched, also gives false.
  return ::stat(path.c_str(), &info) == 0;
}

FileSystem::Status NativeFileSystem::SyncFolder(const std::string& folder) {
  FileDescriptor dir(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY));
  if (dir.get() < 0) return ErrnoStatus("cannot open folder", folder);
  // Some file systems cannot flush a folder; their renames are durable without it.
  if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS)
    return ErrnoStatus("cannot flush folder", folder);
  return Status::Ok();
}

FileSystem::Status NativeFileSystem::CreateFolders(const std::string& folder) {
  if (folder.empty()) return Status::Ok();
  // Create each level in turn, from the root down.
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    // For "/a/b" the prefixes are "/a" and then "/a/b". The search starts at index 1 to skip the
    // root slash, and when no slash is left, npos makes substr return the whole path.
    const std::string prefix = folder.substr(0, end);
    if (!prefix.empty() && ::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
      return ErrnoStatus("cannot create folder", prefix);
    }
    if (end == std::string::npos) break;
  }
  struct stat info {};
  // EEXIST is also what mkdir reports when a plain file has the name, so the final path is checked
  // to be a folder.
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return Status::Failed("not a folder: " + folder);
  }
  return Status::Ok();
}

std::optional<std::string> NativeFileSystem::Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace platform
