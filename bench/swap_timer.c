/* An LD_PRELOAD shim for bench/peer_frame_bench.sh: it counts a program's frames from outside,
 * the same way whatever the program is built on. It wraps the buffer swaps a program can call
 * (glXSwapBuffers, SDL 2's SDL_GL_SwapWindow, SDL 1.2's SDL_GL_SwapBuffers; a swap inside another
 * counts once) and after each one appends a line to the file SWAP_TIMER_LOG names:
 *
 *   <wall clock ns> <process CPU us, user + sys>
 *
 * SIGUSR1 asks for a screenshot: the next frame, read back just before its swap, is written as
 * an RGB PNG to the file SWAP_TIMER_SHOT names (a %d in it: the screenshot's number, from 1).
 *
 * build: cc -shared -fPIC -O2 -o swap_timer.so swap_timer.c -ldl
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

static int log_fd = -1;
static __thread int swap_depth;
static volatile sig_atomic_t shot_wanted;

static void on_usr1(int sig) {
  (void)sig;
  shot_wanted = 1;
}

__attribute__((constructor)) static void swap_timer_start(void) {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_usr1;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &sa, NULL);
}

/* The log is opened at the first swap, so a launcher (taskset) or a child that never swaps
 * leaves it alone. */
static void record_swap(void) {
  static int opened;
  if (!opened) {
    opened = 1;
    const char* path = getenv("SWAP_TIMER_LOG");
    if (path) log_fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }
  if (log_fd < 0) return;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  long long cpu_us = (long long)(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000000LL +
                     ru.ru_utime.tv_usec + ru.ru_stime.tv_usec;
  char line[64];
  int n =
      snprintf(line, sizeof line, "%lld%09ld %lld\n", (long long)now.tv_sec, now.tv_nsec, cpu_us);
  if (write(log_fd, line, (size_t)n) != n) log_fd = -1;
}

/* ---- the screenshot: GL read back, written as a PNG of stored (uncompressed) deflate blocks */

static uint32_t crc_table[256];

static uint32_t crc32_update(uint32_t crc, const unsigned char* p, size_t n) {
  if (!crc_table[1])
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t c = i;
      for (int k = 0; k < 8; k++) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      crc_table[i] = c;
    }
  crc = ~crc;
  while (n--) crc = crc_table[(crc ^ *p++) & 0xff] ^ (crc >> 8);
  return ~crc;
}

static void put_be32(unsigned char* p, uint32_t v) {
  p[0] = (unsigned char)(v >> 24);
  p[1] = (unsigned char)(v >> 16);
  p[2] = (unsigned char)(v >> 8);
  p[3] = (unsigned char)v;
}

/* Writes bytes of a chunk's body, keeping its CRC and, for the image data, the zlib Adler sum. */
struct png_out {
  FILE* file;
  uint32_t crc, adler_a, adler_b;
};

static void put(struct png_out* out, const unsigned char* p, size_t n, int summed) {
  fwrite(p, 1, n, out->file);
  out->crc = crc32_update(out->crc, p, n);
  for (size_t i = 0; summed && i < n; i++) {
    out->adler_a = (out->adler_a + p[i]) % 65521;
    out->adler_b = (out->adler_b + out->adler_a) % 65521;
  }
}

static void begin_chunk(struct png_out* out, const char* type, uint32_t n) {
  unsigned char head[4];
  put_be32(head, n);
  fwrite(head, 1, 4, out->file);
  out->crc = 0;
  put(out, (const unsigned char*)type, 4, 0);
}

static void end_chunk(struct png_out* out) {
  unsigned char tail[4];
  put_be32(tail, out->crc);
  fwrite(tail, 1, 4, out->file);
}

/* read_row(y, row) fills one row of width * 3 bytes, the top row first. The rows are streamed, a
 * stored deflate block each, so the screenshot adds no more than a row to the program's memory. */
static void write_png(const char* path, int width, int height,
                      void (*read_row)(int, int, unsigned char*)) {
  size_t row_size = (size_t)width * 3 + 1; /* the filter byte, then the pixels */
  unsigned char* row = malloc(row_size);
  FILE* file = fopen(path, "wb");
  if (!row || !file || row_size > 65535) goto done;
  struct png_out out = {file, 0, 1, 0};
  static const unsigned char signature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
  fwrite(signature, 1, 8, file);
  unsigned char ihdr[13] = {0};
  put_be32(ihdr, (uint32_t)width);
  put_be32(ihdr + 4, (uint32_t)height);
  ihdr[8] = 8; /* bits per sample */
  ihdr[9] = 2; /* RGB */
  begin_chunk(&out, "IHDR", 13);
  put(&out, ihdr, 13, 0);
  end_chunk(&out);
  begin_chunk(&out, "IDAT", (uint32_t)(2 + (5 + row_size) * (size_t)height + 4));
  static const unsigned char zlib_head[2] = {0x78, 0x01};
  put(&out, zlib_head, 2, 0);
  for (int y = 0; y < height; y++) {
    unsigned char block[5] = {y == height - 1, /* the last block's flag; type 0, stored */
                              (unsigned char)row_size, (unsigned char)(row_size >> 8),
                              (unsigned char)~row_size, (unsigned char)(~row_size >> 8)};
    put(&out, block, 5, 0);
    row[0] = 0; /* filter: none */
    read_row(y, width, row + 1);
    put(&out, row, row_size, 1);
  }
  unsigned char adler[4];
  put_be32(adler, (out.adler_b << 16) | out.adler_a);
  put(&out, adler, 4, 0);
  end_chunk(&out);
  begin_chunk(&out, "IEND", 0);
  end_chunk(&out);
done:
  if (file) fclose(file);
  free(row);
}

/* GL is looked up in the copy the program loaded (SDL opens it privately), never loaded here. */
static void* gl_function(const char* name) {
  void* fn = dlsym(RTLD_DEFAULT, name);
  if (fn) return fn;
  void* lib = dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD);
  return lib ? dlsym(lib, name) : NULL;
}

#define GL_VIEWPORT 0x0BA2
#define GL_PACK_ALIGNMENT 0x0D05
#define GL_READ_FRAMEBUFFER 0x8CA8
#define GL_READ_FRAMEBUFFER_BINDING 0x8CAA
#define GL_BACK 0x0405
#define GL_READ_BUFFER 0x0C02
#define GL_RGB 0x1907
#define GL_UNSIGNED_BYTE 0x1401

typedef void* (*get_current_fn)(void);
typedef unsigned long (*get_drawable_fn)(void);
typedef int (*query_drawable_fn)(void*, unsigned long, int, unsigned int*);
typedef void (*get_integer_fn)(unsigned int, int*);
typedef void (*set_int_fn)(unsigned int, int);
typedef void (*set_enum_fn)(unsigned int);
typedef void (*bind_fn)(unsigned int, unsigned int);
typedef void (*read_pixels_fn)(int, int, int, int, unsigned int, unsigned int, void*);

#define GLX_WIDTH 0x801D
#define GLX_HEIGHT 0x801E

static read_pixels_fn read_pixels;
static int shot_height;

/* GL's rows run bottom up. */
static void read_gl_row(int y, int width, unsigned char* rgb) {
  read_pixels(0, shot_height - 1 - y, width, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

static void take_shot(void) {
  shot_wanted = 0;
  static int shots;
  const char* pattern = getenv("SWAP_TIMER_SHOT");
  char path[4096];
  if (!pattern || snprintf(path, sizeof path, pattern, ++shots) >= (int)sizeof path) return;
  get_current_fn current_display = (get_current_fn)gl_function("glXGetCurrentDisplay");
  get_drawable_fn current_drawable = (get_drawable_fn)gl_function("glXGetCurrentDrawable");
  query_drawable_fn query = (query_drawable_fn)gl_function("glXQueryDrawable");
  get_integer_fn get_integer = (get_integer_fn)gl_function("glGetIntegerv");
  set_int_fn pixel_store = (set_int_fn)gl_function("glPixelStorei");
  set_enum_fn read_buffer = (set_enum_fn)gl_function("glReadBuffer");
  bind_fn bind_framebuffer = (bind_fn)gl_function("glBindFramebuffer");
  read_pixels = (read_pixels_fn)gl_function("glReadPixels");
  if (!current_display || !current_drawable || !query || !get_integer || !pixel_store ||
      !read_buffer || !read_pixels)
    return;
  void* display = current_display();
  unsigned long drawable = current_drawable();
  unsigned int width = 0, height = 0;
  if (!display || !drawable) return;
  query(display, drawable, GLX_WIDTH, &width);
  query(display, drawable, GLX_HEIGHT, &height);
  if (!width || !height) return;
  int framebuffer = 0, buffer = 0, alignment = 4;
  get_integer(GL_PACK_ALIGNMENT, &alignment);
  get_integer(GL_READ_BUFFER, &buffer);
  if (bind_framebuffer) {
    get_integer(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    bind_framebuffer(GL_READ_FRAMEBUFFER, 0);
  }
  read_buffer(GL_BACK);
  pixel_store(GL_PACK_ALIGNMENT, 1);
  shot_height = (int)height;
  write_png(path, (int)width, (int)height, read_gl_row);
  pixel_store(GL_PACK_ALIGNMENT, alignment);
  if (bind_framebuffer) bind_framebuffer(GL_READ_FRAMEBUFFER, (unsigned int)framebuffer);
  read_buffer((unsigned int)buffer);
}

/* ---- the wrapped swaps */

/* A program may load SDL itself, into a scope of its own (dlopen of a module linked with it):
 * RTLD_NEXT does not see it there, the library's own handle does. */
static void* next(const char* name) {
  void* fn = dlsym(RTLD_NEXT, name);
  if (!fn) {
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (sdl) fn = dlsym(sdl, name);
  }
  if (!fn) {
    fprintf(stderr, "swap_timer: no %s to wrap\n", name);
    abort();
  }
  return fn;
}

static void before_swap(void) {
  if (swap_depth++ == 0 && shot_wanted) take_shot();
}

static void after_swap(void) {
  if (--swap_depth == 0) record_swap();
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  static void (*real)(void*, unsigned long);
  if (!real) real = (void (*)(void*, unsigned long))next("glXSwapBuffers");
  before_swap();
  real(display, drawable);
  after_swap();
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))next("SDL_GL_SwapWindow");
  before_swap();
  real(window);
  after_swap();
}

void SDL_GL_SwapBuffers(void) {
  static void (*real)(void);
  if (!real) real = (void (*)(void))next("SDL_GL_SwapBuffers");
  before_swap();
  real();
  after_swap();
}
