// SPDX-License-Identifier: GPL-3.0-or-later
// A weston module that lets a test drive a headless weston from outside, as
// a user and the compositor itself would: it adds a seat with a pointer,
// and answers one command a line on a Unix socket (its path in the
// environment as TICTAC_WESTON_CONTROL):
//
//   window TITLE     -> "window X Y W H PID": the mapped top-level window of
//                       that title, its window geometry in output pixels,
//                       or "none"
//   move X Y         -> "ok": the pointer moves to (X, Y)
//   click X Y        -> "ok": the pointer moves to (X, Y), presses and
//                       releases the left button
//   shot PATH        -> "ok W H": the first output's pixels as a binary PPM
//   close TITLE      -> "ok" or "none": the compositor asks that window to
//                       close (xdg_toplevel.close), as its close button or a
//                       keyboard shortcut of the shell does
//
// Every other line gets "error ...". Loaded with weston --modules=PATH.
//
// Built against libweston 10 (Debian 12) or 14 (Debian 13), whose APIs
// differ in the desktop header, in positions (doubles or weston_coord) and
// in how the renderer is reached; TICTAC_LIBWESTON_14 marks the newer one.
#define _GNU_SOURCE
#include <errno.h>
#include <stdarg.h>
#include <libweston/version.h>
#if WESTON_VERSION_MAJOR >= 14
#define TICTAC_LIBWESTON_14 1
#include <libweston/desktop.h>
#include <libweston/libweston.h>
#else
#define TICTAC_LIBWESTON_14 0
#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#endif
#include <linux/input-event-codes.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server-core.h>

// libweston exports these to its backends, which feed it their input
// devices, but does not install the header that declares them
// (libweston/backend.h in its sources), nor, from 14 on, the renderer's
// interface (libweston-internal.h), of which only the first member is
// used here: the renderer reads an output's pixels in a format it is
// given, which pixel_format_get_info_by_pixman finds.
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec,
                      const char* seat_name);
void weston_seat_release(struct weston_seat* seat);
int weston_seat_init_pointer(struct weston_seat* seat);
#if TICTAC_LIBWESTON_14
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time,
                            struct weston_coord_global pos);
const struct pixel_format_info* pixel_format_get_info_by_pixman(pixman_format_code_t format);
struct renderer_head {
  int (*read_pixels)(struct weston_output* output, const struct pixel_format_info* format,
                     void* pixels, uint32_t x, uint32_t y, uint32_t width, uint32_t height);
};
#else
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x,
                            double y);
#endif
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat* seat);

// The entry point weston's front end calls for each of its --modules.
int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]);

struct control {
  struct weston_compositor* compositor;
  struct weston_seat seat;
  int listen_fd;
  struct wl_event_source* listen_source;
  // One test talks to the module at a time.
  int client_fd;
  struct wl_event_source* client_source;
  char line[4096];
  size_t used;
  struct wl_listener destroy_listener;
  char path[sizeof(((struct sockaddr_un*)0)->sun_path)];
};

static void reply(struct control* c, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

static void reply(struct control* c, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(text, sizeof text - 1, format, args);
  va_end(args);
  if (n < 0) return;
  if ((size_t)n > sizeof text - 2) n = sizeof text - 2;
  text[n++] = '\n';
  // The test reads each answer before it sends the next line, so a short
  // answer fits in the socket's buffer.
  const char* p = text;
  while (n > 0) {
    ssize_t w = write(c->client_fd, p, (size_t)n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= (int)w;
  }
}

// The topmost mapped top-level window titled `title`, and its view.
static struct weston_desktop_surface* find_window(struct control* c, const char* title,
                                                  struct weston_view** view_out) {
  struct weston_layer* layer;
  wl_list_for_each(layer, &c->compositor->layer_list, link) {
    struct weston_view* view;
    wl_list_for_each(view, &layer->view_list.link, layer_link.link) {
      struct weston_surface* surface = view->surface;
      if (!weston_view_is_mapped(view) || !weston_surface_is_desktop_surface(surface)) continue;
      struct weston_desktop_surface* ds = weston_surface_get_desktop_surface(surface);
      if (ds == NULL || view->parent_view != NULL) continue;
      const char* t = weston_desktop_surface_get_title(ds);
      if (t != NULL && strcmp(t, title) == 0) {
        *view_out = view;
        return ds;
      }
    }
  }
  return NULL;
}

static void command_window(struct control* c, const char* title) {
  struct weston_view* view;
  struct weston_desktop_surface* ds = find_window(c, title, &view);
  if (ds == NULL) {
    reply(c, "none");
    return;
  }
  struct weston_geometry g = weston_desktop_surface_get_geometry(ds);
  pid_t pid = 0;
  struct wl_client* client =
      weston_desktop_client_get_client(weston_desktop_surface_get_client(ds));
  if (client != NULL) wl_client_get_credentials(client, &pid, NULL, NULL);
#if TICTAC_LIBWESTON_14
  const struct weston_coord_global at = weston_view_get_pos_offset_global(view);
  const int x = (int)at.c.x, y = (int)at.c.y;
#else
  const int x = (int)view->geometry.x, y = (int)view->geometry.y;
#endif
  reply(c, "window %d %d %d %d %d", x + g.x, y + g.y, g.width, g.height, (int)pid);
}

static void move_pointer(struct control* c, double x, double y) {
  struct timespec now;
  weston_compositor_get_time(&now);
#if TICTAC_LIBWESTON_14
  const struct weston_coord_global pos = {.c = weston_coord(x, y)};
  notify_motion_absolute(&c->seat, &now, pos);
#else
  notify_motion_absolute(&c->seat, &now, x, y);
#endif
  notify_pointer_frame(&c->seat);
}

static void command_click(struct control* c, double x, double y) {
  move_pointer(c, x, y);
  struct timespec now;
  weston_compositor_get_time(&now);
  notify_button(&c->seat, &now, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
  notify_pointer_frame(&c->seat);
  now.tv_nsec += 50 * 1000 * 1000;
  if (now.tv_nsec >= 1000 * 1000 * 1000) {
    now.tv_sec += 1;
    now.tv_nsec -= 1000 * 1000 * 1000;
  }
  notify_button(&c->seat, &now, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
  notify_pointer_frame(&c->seat);
  reply(c, "ok");
}

static void command_shot(struct control* c, const char* path) {
  struct weston_compositor* ec = c->compositor;
  if (wl_list_empty(&ec->output_list)) {
    reply(c, "error no output");
    return;
  }
  struct weston_output* output = wl_container_of(ec->output_list.next, output, link);
  const int w = output->current_mode->width;
  const int h = output->current_mode->height;
#if TICTAC_LIBWESTON_14
  // Asked for in this format, the pixman renderer converts to it.
  const pixman_format_code_t format = PIXMAN_a8r8g8b8;
#else
  const pixman_format_code_t format = ec->read_format;
#endif
  if (format != PIXMAN_a8r8g8b8 && format != PIXMAN_x8r8g8b8 && format != PIXMAN_a8b8g8r8) {
    reply(c, "error unknown read format 0x%x", (unsigned)format);
    return;
  }
  uint32_t* pixels = malloc((size_t)w * (size_t)h * 4);
  unsigned char* row = malloc((size_t)w * 3);
  FILE* f = NULL;
  if (pixels == NULL || row == NULL) {
    reply(c, "error out of memory");
    goto out;
  }
#if TICTAC_LIBWESTON_14
  const struct pixel_format_info* info = pixel_format_get_info_by_pixman(format);
  const struct renderer_head* renderer = (const struct renderer_head*)ec->renderer;
  const int read =
      info == NULL ? -1 : renderer->read_pixels(output, info, pixels, 0, 0, (uint32_t)w, (uint32_t)h);
#else
  const int read = ec->renderer->read_pixels(output, format, pixels, 0, 0, (uint32_t)w, (uint32_t)h);
#endif
  if (read < 0) {
    reply(c, "error the renderer cannot read pixels (weston needs the pixman renderer)");
    goto out;
  }
  f = fopen(path, "wb");
  if (f == NULL) {
    reply(c, "error %s: %s", path, strerror(errno));
    goto out;
  }
  fprintf(f, "P6\n%d %d\n255\n", w, h);
  const int flipped = (ec->capabilities & WESTON_CAP_CAPTURE_YFLIP) != 0;
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = pixels + (size_t)(flipped ? h - 1 - y : y) * (size_t)w;
    for (int x = 0; x < w; ++x) {
      const uint32_t p = src[x];
      const unsigned char r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      row[3 * x] = format == PIXMAN_a8b8g8r8 ? b : r;
      row[3 * x + 1] = g;
      row[3 * x + 2] = format == PIXMAN_a8b8g8r8 ? r : b;
    }
    fwrite(row, 3, (size_t)w, f);
  }
  if (fclose(f) != 0) {
    f = NULL;
    reply(c, "error writing %s: %s", path, strerror(errno));
    goto out;
  }
  f = NULL;
  reply(c, "ok %d %d", w, h);
out:
  if (f != NULL) fclose(f);
  free(row);
  free(pixels);
}

static void command_close(struct control* c, const char* title) {
  struct weston_view* view;
  struct weston_desktop_surface* ds = find_window(c, title, &view);
  if (ds == NULL) {
    reply(c, "none");
    return;
  }
  weston_desktop_surface_close(ds);
  reply(c, "ok");
}

static void run_command(struct control* c, char* line) {
  double x, y;
  if (strncmp(line, "window ", 7) == 0) {
    command_window(c, line + 7);
  } else if (sscanf(line, "move %lf %lf", &x, &y) == 2) {
    move_pointer(c, x, y);
    reply(c, "ok");
  } else if (sscanf(line, "click %lf %lf", &x, &y) == 2) {
    command_click(c, x, y);
  } else if (strncmp(line, "shot ", 5) == 0) {
    command_shot(c, line + 5);
  } else if (strncmp(line, "close ", 6) == 0) {
    command_close(c, line + 6);
  } else {
    reply(c, "error unknown command: %.100s", line);
  }
}

static void drop_client(struct control* c) {
  if (c->client_source != NULL) wl_event_source_remove(c->client_source);
  if (c->client_fd >= 0) close(c->client_fd);
  c->client_source = NULL;
  c->client_fd = -1;
  c->used = 0;
}

static int on_client(int fd, uint32_t mask, void* data) {
  struct control* c = data;
  if (mask & (WL_EVENT_HANGUP | WL_EVENT_ERROR)) {
    drop_client(c);
    return 0;
  }
  ssize_t n = read(fd, c->line + c->used, sizeof c->line - 1 - c->used);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  if (n <= 0) {
    drop_client(c);
    return 0;
  }
  c->used += (size_t)n;
  char* end;
  while (c->client_fd >= 0 && (end = memchr(c->line, '\n', c->used)) != NULL) {
    *end = '\0';
    run_command(c, c->line);
    const size_t rest = c->used - (size_t)(end + 1 - c->line);
    memmove(c->line, end + 1, rest);
    c->used = rest;
  }
  if (c->used == sizeof c->line - 1) drop_client(c);  // no line that long is a command
  return 0;
}

static int on_listen(int fd, uint32_t mask, void* data) {
  struct control* c = data;
  (void)mask;
  int client = accept4(fd, NULL, NULL, SOCK_CLOEXEC);
  if (client < 0) return 0;
  drop_client(c);
  c->client_fd = client;
  c->client_source = wl_event_loop_add_fd(wl_display_get_event_loop(c->compositor->wl_display),
                                          client, WL_EVENT_READABLE, on_client, c);
  return 0;
}

static void on_compositor_destroy(struct wl_listener* listener, void* data) {
  struct control* c = wl_container_of(listener, c, destroy_listener);
  (void)data;
  drop_client(c);
  if (c->listen_source != NULL) wl_event_source_remove(c->listen_source);
  close(c->listen_fd);
  unlink(c->path);
  weston_seat_release(&c->seat);
  free(c);
}

int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
  (void)argc;
  (void)argv;
  const char* path = getenv("TICTAC_WESTON_CONTROL");
  if (path == NULL || *path == '\0') {
    weston_log("weston-control: TICTAC_WESTON_CONTROL names no socket\n");
    return -1;
  }
  struct sockaddr_un address = {.sun_family = AF_UNIX};
  if (strlen(path) >= sizeof address.sun_path) {
    weston_log("weston-control: socket path too long: %s\n", path);
    return -1;
  }
  struct control* c = calloc(1, sizeof *c);
  if (c == NULL) return -1;
  c->compositor = compositor;
  c->client_fd = -1;
  strcpy(c->path, path);
  strcpy(address.sun_path, path);
  c->listen_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (c->listen_fd < 0 || bind(c->listen_fd, (struct sockaddr*)&address, sizeof address) < 0 ||
      listen(c->listen_fd, 1) < 0) {
    weston_log("weston-control: cannot listen on %s: %s\n", path, strerror(errno));
    if (c->listen_fd >= 0) close(c->listen_fd);
    free(c);
    return -1;
  }
  c->listen_source = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display),
                                          c->listen_fd, WL_EVENT_READABLE, on_listen, c);
  weston_seat_init(&c->seat, compositor, "tictac-test");
  weston_seat_init_pointer(&c->seat);
  c->destroy_listener.notify = on_compositor_destroy;
  wl_signal_add(&compositor->destroy_signal, &c->destroy_listener);
  weston_log("weston-control: listening on %s\n", path);
  return 0;
}
