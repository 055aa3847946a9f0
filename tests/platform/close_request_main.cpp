// zelmor-close-request TITLE: asks the top-level windows with this title to
// close, as a window manager does for Alt+F4 or the close button
// (WM_DELETE_WINDOW), for window tests under an X server without one.
// Exit code 0 when a request was sent, 1 when no such window exists (also
// one destroyed while it was being asked), 2 without a display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

// A window can go between the tree query and the request, as a program that
// is closing destroys its own: Xlib's default handler would end this tool
// with an error, where it is only a window that no longer exists.
bool window_gone = false;

int note_error(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow) window_gone = true;
  return 0;
}

bool titled(Display* display, Window window, const char* title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
  const bool same = std::strcmp(name, title) == 0;
  XFree(name);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s TITLE\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  XSetErrorHandler(note_error);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  int sent = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count; ++i) {
      if (!titled(display, children[i], argv[1])) continue;
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = children[i];
      event.xclient.message_type = protocols;
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(delete_window);
      event.xclient.data.l[1] = CurrentTime;
      window_gone = false;
      XSendEvent(display, children[i], False, NoEventMask, &event);
      XSync(display, False);
      if (!window_gone) ++sent;
    }
    if (children != nullptr) XFree(children);
  }
  XCloseDisplay(display);
  return sent > 0 ? 0 : 1;
}
