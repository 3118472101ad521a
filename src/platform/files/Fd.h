/*
 * Owns one POSIX descriptor at a time, with -1 for none, and passes it on by move only.
 */
#pragma once
#include <unistd.h>

#include <utility>

namespace platform {

// An open file descriptor, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : m_fd(fd) {}
  Fd(Fd&& o) noexcept : m_fd(std::exchange(o.m_fd, -1)) {}
  Fd& operator=(Fd&& o) noexcept {
    // The old descriptor goes to `o`, which closes it when destroyed.
    std::swap(m_fd, o.m_fd);
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int get() const { return m_fd; }
  explicit operator bool() const { return m_fd >= 0; }

 private:
  int m_fd;
};

}  // namespace platform
