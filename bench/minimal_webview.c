/* The references of the idle-cost bench (tests/e2e/idle-cost.bench.mjs): the
 * least a WebKitGTK window can cost, an undecorated 1280 x 800 window with
 * one web view showing a static page, no script, nothing that moves; and,
 * with --tick, the same page changing one short text once a second, the least
 * a window costs that shows something new every second. */
#include <string.h>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char kPage[] =
    "<!doctype html><html><head><meta charset=\"utf-8\"><style>"
    "body{margin:0;font:14px sans-serif;background:#f2f2f3;color:#222}"
    "main{padding:24px}h1{font-size:30px;margin:0 0 12px}"
    "</style></head><body><main><h1>C(15,6,4,5)</h1>"
    "<p>A static page: nothing here changes after it is drawn.</p>"
    "</main></body></html>";

static const char kTick[] =
    "<script>let n=0;const p=document.querySelector('p');"
    "setInterval(()=>{p.textContent=String(++n%100)+'%';},1000);</script>";

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  GtkWidget *view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  const int tick = argc > 1 && strcmp(argv[1], "--tick") == 0;
  gchar *page = g_strconcat(kPage, tick ? kTick : "", NULL);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page, "about:blank");
  g_free(page);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
