#pragma once
// What a mutex guards, said in the code and checked by Clang's -Wthread-safety: the members a
// Mutex guards are GUARDED_BY it, and every access outside a MutexLock is an error of the
// Clang build. Other compilers read the marks as nothing.
#include <mutex>

#if defined(__clang__)
#define PARAGON_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define PARAGON_THREAD_ATTRIBUTE(x)
#endif

#define CAPABILITY(x) PARAGON_THREAD_ATTRIBUTE(capability(x))
#define SCOPED_CAPABILITY PARAGON_THREAD_ATTRIBUTE(scoped_lockable)
#define GUARDED_BY(x) PARAGON_THREAD_ATTRIBUTE(guarded_by(x))
#define ACQUIRE(...) PARAGON_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define RELEASE(...) PARAGON_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define EXCLUDES(...) PARAGON_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))
#define REQUIRES(...) PARAGON_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))

namespace paragon {

// std::mutex, marked as a capability.
class CAPABILITY("mutex") Mutex {
 public:
  void lock() ACQUIRE() { m_.lock(); }
  void unlock() RELEASE() { m_.unlock(); }

 private:
  std::mutex m_;
};

// Holds a Mutex for as long as it lives.
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& m) ACQUIRE(m) : m_(m) { m_.lock(); }
  ~MutexLock() RELEASE() { m_.unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& m_;
};

}  // namespace paragon
