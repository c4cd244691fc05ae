/* A library preloaded into the real program that fails one chosen system
   call: TAGLOOM_FAULT=KIND:N fails the Nth call of that kind (read, write,
   fsync, close, rename, fchmod, create: a file made with O_CREAT or
   O_TMPFILE, or linked into a folder), and "short:N" makes the Nth write
   write only half of what it was given. With TAGLOOM_FAULT_COUNTS=FILE the
   number of calls of each kind is written to FILE at exit, so that a sweep
   knows how many calls to fail in turn. Used by fault_sweep_test.cpp. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

enum Kind { READ, WRITE, FSYNC, CLOSE, RENAME, FCHMOD, CREATE, KINDS };
static const char* const kNames[KINDS] = {"read", "write", "fsync", "close", "rename", "fchmod", "create"};

/* Set once when the library is loaded, then only read; the counters are
   atomic, as the program's workers call from several threads. */
static int armed = -1;
static int armedShort = 0;
static long armedCall = 0;
static atomic_long calls[KINDS];

__attribute__((constructor)) static void arm(void) {
  const char* fault = getenv("TAGLOOM_FAULT");
  if (fault == NULL) return;
  const char* colon = strchr(fault, ':');
  if (colon == NULL) return;
  size_t length = (size_t)(colon - fault);
  armedCall = atol(colon + 1);
  if (length == 5 && strncmp(fault, "short", 5) == 0) {
    armed = WRITE;
    armedShort = 1;
    return;
  }
  for (int k = 0; k < KINDS; ++k) {
    if (strlen(kNames[k]) == length && strncmp(fault, kNames[k], length) == 0) armed = k;
  }
}

/* The next definition of `name` (the C library's) into the function pointer
   at `out`; copied, as ISO C has no cast from an object pointer to a function. */
static void real(void* out, const char* name) {
  void* found = dlsym(RTLD_NEXT, name);
  memcpy(out, &found, sizeof found);
}

typedef ssize_t (*ReadCall)(int, void*, size_t);
typedef ssize_t (*WriteCall)(int, const void*, size_t);
typedef int (*FdCall)(int);
typedef int (*OpenCall)(const char*, int, ...);
typedef int (*OpenAtCall)(int, const char*, int, ...);
typedef int (*RenameAtCall)(int, const char*, int, const char*);
typedef int (*RenameCall)(const char*, const char*);
typedef int (*ChmodCall)(int, mode_t);
typedef int (*LinkAtCall)(int, const char*, int, const char*, int);

/* Counts a call; true when this is the one to fail. */
static int hit(enum Kind kind) {
  long n = atomic_fetch_add(&calls[kind], 1) + 1;
  return armed == (int)kind && n == armedCall;
}

__attribute__((destructor)) static void count(void) {
  const char* path = getenv("TAGLOOM_FAULT_COUNTS");
  if (path == NULL) return;
  OpenCall open_;
  WriteCall write_;
  FdCall close_;
  real(&open_, "open");
  real(&write_, "write");
  real(&close_, "close");
  int fd = open_(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return;
  char line[64];
  for (int k = 0; k < KINDS; ++k) {
    int n = snprintf(line, sizeof line, "%s %ld\n", kNames[k], atomic_load(&calls[k]));
    if (write_(fd, line, (size_t)n) < 0) break;
  }
  close_(fd);
}

ssize_t read(int fd, void* buffer, size_t size) {
  if (hit(READ)) return errno = EIO, -1;
  ReadCall call;
  real(&call, "read");
  return call(fd, buffer, size);
}

ssize_t write(int fd, const void* data, size_t size) {
  WriteCall write_;
  real(&write_, "write");
  if (!hit(WRITE)) return write_(fd, data, size);
  if (armedShort) return write_(fd, data, size > 1 ? size / 2 : size);
  return errno = ENOSPC, -1;
}

int fsync(int fd) {
  if (hit(FSYNC)) return errno = EIO, -1;
  FdCall call;
  real(&call, "fsync");
  return call(fd);
}

int close(int fd) {
  FdCall call;
  real(&call, "close");
  int result = call(fd);
  /* The descriptor is gone either way, as with a real failed close. */
  if (hit(CLOSE)) return errno = EIO, -1;
  return result;
}

int renameat(int from, const char* old, int to, const char* name) {
  if (hit(RENAME)) return errno = EIO, -1;
  RenameAtCall call;
  real(&call, "renameat");
  return call(from, old, to, name);
}

int rename(const char* old, const char* name) {
  if (hit(RENAME)) return errno = EIO, -1;
  RenameCall call;
  real(&call, "rename");
  return call(old, name);
}

int fchmod(int fd, mode_t mode) {
  if (hit(FCHMOD)) return errno = EIO, -1;
  ChmodCall call;
  real(&call, "fchmod");
  return call(fd, mode);
}

static int creates(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

int openat(int folder, const char* name, int flags, ...) {
  mode_t mode = 0;
  if (creates(flags)) {
    va_list rest;
    va_start(rest, flags);
    mode = (mode_t)va_arg(rest, int);
    va_end(rest);
    if (hit(CREATE)) return errno = ENOSPC, -1;
  }
  OpenAtCall call;
  real(&call, "openat");
  return call(folder, name, flags, mode);
}

int linkat(int from, const char* old, int to, const char* name, int flags) {
  if (hit(CREATE)) return errno = ENOSPC, -1;
  LinkAtCall call;
  real(&call, "linkat");
  return call(from, old, to, name, flags);
}
