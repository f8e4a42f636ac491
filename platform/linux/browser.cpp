// The browser control on WebKitGTK: pages from the program's own scheme (common/page_scheme.h),
// served from the folders the program names, scripts run in the page's main world.
#include "platform/linux/ui_gtk.h"

#include "common/page_language.h"
#include "common/page_scheme.h"

namespace tessaro::platform::gtk {
namespace {

// The page's external object: every method call becomes a message to the host.
constexpr char kExternalChannel[] = "tessaroExternal";
// Given only to pages of the origin the host navigated to (the book's own), not to other sites a
// book page links to; the host also drops messages from pages of any other origin.
constexpr char kExternalObjectScript[] =
    "(function () {"
    "  if (location.protocol + '//' + location.host !== %s) return;"
    "  var post = function (name, argument) {"
    "    window.webkit.messageHandlers.tessaroExternal.postMessage("
    "        {name: String(name), argument: argument === undefined ? '' : String(argument)});"
    "  };"
    "  var external = new Proxy({}, {get: function (target, name) {"
    "    return function (argument) { post(name, argument); };"
    "  }});"
    "  Object.defineProperty(window, 'external', {value: external, configurable: true});"
    "})();";

std::string JsStringLiteral(std::string_view text);

// "scheme://host[:port]" of an address, as a page's script sees its own ("file://" for files);
// "" for no address.
std::string OriginOf(const char* uri) {
  if (!uri) return {};
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  if (!parsed) return {};
  std::string origin = std::string(g_uri_get_scheme(parsed)) + "://";
  if (const char* host = g_uri_get_host(parsed)) origin += host;
  if (g_uri_get_port(parsed) != -1) origin += ":" + std::to_string(g_uri_get_port(parsed));
  g_uri_unref(parsed);
  return origin;
}

std::string JsStringLiteral(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      g_snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The absolute form of a path, "." and ".." resolved as text.
std::string CanonicalPath(const std::string& path) {
  GString8 absolute(g_canonicalize_filename(ValidUtf8(path).c_str(), nullptr));
  return absolute.get();
}

// Answers a request of the program's scheme with the file it names, or with an error when it
// names none: nothing outside the served folders is read.
void ServeRequest(WebKitURISchemeRequest* request, gpointer data) {
  const ServedFolders& served = *static_cast<std::shared_ptr<ServedFolders>*>(data)->get();
  const std::optional<std::string> file = served.FileOf(webkit_uri_scheme_request_get_uri(request));
  GError* error = nullptr;
  if (!file) {
    error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "not a file of this book");
  } else {
    ObjectRef<GFile> handle(g_file_new_for_path(file->c_str()));
    ObjectRef<GFileInfo> info(
        g_file_query_info(handle.get(), G_FILE_ATTRIBUTE_STANDARD_TYPE "," G_FILE_ATTRIBUTE_STANDARD_SIZE,
                          G_FILE_QUERY_INFO_NONE, nullptr, &error));
    if (info.get() && g_file_info_get_file_type(info.get()) != G_FILE_TYPE_REGULAR)
      error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_REGULAR_FILE, "not a file");
    ObjectRef<GFileInputStream> stream(error ? nullptr : g_file_read(handle.get(), nullptr, &error));
    if (stream.get()) {
      ObjectRef<WebKitURISchemeResponse> response(
          webkit_uri_scheme_response_new(G_INPUT_STREAM(stream.get()), g_file_info_get_size(info.get())));
      // The type goes in the header too: scripts read it there (WebAssembly streaming insists).
      const std::string type(ContentTypeOf(*file));
      webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
      SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
      soup_message_headers_append(headers, "Content-Type", type.c_str());
      webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers over
      webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
      webkit_uri_scheme_request_finish_with_response(request, response.get());
      return;
    }
  }
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

}  // namespace

class WebKitBrowser final : public Browser {
 public:
  explicit WebKitBrowser(BrowserKind kind) : served_(std::make_shared<ServedFolders>(PathStyle::Posix)) {
    WebKitSettings* settings = webkit_settings_new();
    ObjectRef<WebKitSettings> settingsRef(settings);
    webkit_settings_set_enable_javascript(settings, TRUE);
    // Pages reach the book's files through the program's scheme; through file:// addresses a
    // page could read any file of the user's.
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    // Movies and their sound start with the page, as in the player the books were made for.
    webkit_settings_set_enable_webaudio(settings, TRUE);
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
    ObjectRef<WebKitWebContext> context;
    if (kind == BrowserKind::ViewerHost) {
      ConfigureViewerHost(settings);
      // Nothing of the pages is kept between runs or served from a cache: a context of its own
      // that stores nothing on disk, with the smallest memory cache.
      context = ObjectRef<WebKitWebContext>(webkit_web_context_new_ephemeral());
      webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    } else {
      // The launcher leaves nothing outside the book folder: no caches or site data on disk.
      context = ObjectRef<WebKitWebContext>(webkit_web_context_new_ephemeral());
    }
    ServeFromOwnScheme(context.get());
    GtkWidget* view = GTK_WIDGET(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "settings", settings, nullptr));
    view_ = ObjectRef<WebKitWebView>(WEBKIT_WEB_VIEW(g_object_ref_sink(view)));
    g_signal_connect(view_.get(), "load-changed", G_CALLBACK(OnLoadChanged), this);
  }

  ~WebKitBrowser() override {
    g_signal_handlers_disconnect_by_data(view_.get(), this);
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_.get());
    g_signal_handlers_disconnect_by_data(content, this);
    if (externalScript_) webkit_user_script_unref(externalScript_);
  }

  WebKitBrowser(const WebKitBrowser&) = delete;
  WebKitBrowser& operator=(const WebKitBrowser&) = delete;

  GtkWidget* Widget() const { return GTK_WIDGET(view_.get()); }

  void Deliver(const ExternalCall& call) {
    if (external_) external_(call);
  }

  void Navigate(const std::u16string& address) override {
    const std::string text = Utf16ToUtf8(address);
    std::string uri;
    if (text.find("://") != std::string::npos || text.rfind("about:", 0) == 0) {
      uri = text;
    } else {
      // A path may carry a query for the page ("velloraquint.html?pn=3"), unless the whole text
      // names a file.
      std::string path = text;
      std::string query;
      const std::size_t mark = text.find('?');
      if (mark != std::string::npos && !g_file_test(text.c_str(), G_FILE_TEST_EXISTS)) {
        path = text.substr(0, mark);
        query = text.substr(mark + 1);
      }
      uri = AddressOf(CanonicalPath(path), query);
      if (uri.empty()) throw BrowserError("not a path the browser can load: " + text);
    }
    origin_ = OriginOf(uri.c_str());
    if (external_) InstallExternalObject();
    webkit_web_view_load_uri(view_.get(), uri.c_str());
  }

  bool HasDocument() override { return hasDocument_; }

  void RunScript(const std::string& script) override {
    if (!hasDocument_) return;
    const std::string code = ValidUtf8(script);
    webkit_web_view_evaluate_javascript(view_.get(), code.c_str(), static_cast<gssize>(code.size()), nullptr,
                                        nullptr, nullptr, OnScriptDone, nullptr);
  }

  void ServeFolder(const std::string& name, const std::string& folder) override {
    served_->Serve(name, CanonicalPath(folder));
  }

  void AddScriptToPages(const std::string& scriptFile, const std::string& prelude) override {
    const std::string address = AddressOf(CanonicalPath(scriptFile), {});
    if (address.empty()) return;
    // Added as a script element, so the script knows its own address and finds the files beside it.
    const std::string source =
        prelude +
        ";(function () {"
        "  var add = function () {"
        "    var s = document.createElement('script'); s.src = " +
        JsStringLiteral(address) +
        ";"
        "    (document.head || document.documentElement).appendChild(s);"
        "  };"
        "  if (document.documentElement) add(); else document.addEventListener('DOMContentLoaded', add);"
        "})();";
    AddUserScript(source, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES);
  }

  void SetExternalHandler(ExternalHandler handler) override {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_.get());
    if (!external_) {
      webkit_user_content_manager_register_script_message_handler(content, kExternalChannel);
      g_signal_connect(content, "script-message-received::tessaroExternal", G_CALLBACK(OnExternalMessage),
                       this);
    }
    external_ = std::move(handler);
    InstallExternalObject();
  }

 private:
  // The viewer's browser host: the standard context menu and keys are WebKit's own (nothing is
  // connected to change them); images and video load (sound plays without a gesture in every
  // browser); no plug-ins; no inspector; script errors and console messages go nowhere.
  static void ConfigureViewerHost(WebKitSettings* settings) {
    webkit_settings_set_auto_load_images(settings, TRUE);
    webkit_settings_set_enable_media(settings, TRUE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
    webkit_settings_set_enable_page_cache(settings, FALSE);
  }

  // Registers the program's scheme on the context: served as a secure origin whose pages may
  // fetch from it (the Flash runtime streams its WebAssembly module), in the user's language.
  void ServeFromOwnScheme(WebKitWebContext* context) {
    webkit_web_context_register_uri_scheme(
        context, kPageScheme, ServeRequest, new std::shared_ptr<ServedFolders>(served_),
        [](gpointer data) { delete static_cast<std::shared_ptr<ServedFolders>*>(data); });
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kPageScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kPageScheme);
    const std::string language = PageLanguage([](const char* name) -> std::optional<std::string> {
      const char* value = g_getenv(name);
      return value ? std::optional<std::string>(value) : std::nullopt;
    });
    const char* languages[] = {language.c_str(), nullptr};
    webkit_web_context_set_preferred_languages(context, languages);
  }

  // The address of a path: under the program's scheme when it lies in a served folder, else its
  // file:// URI; "" when it has neither.
  std::string AddressOf(const std::string& absolutePath, const std::string& query) const {
    if (auto served = served_->AddressOf(absolutePath, query)) return *served;
    GString8 fileUri(g_filename_to_uri(absolutePath.c_str(), nullptr, nullptr));
    if (!fileUri) return {};
    std::string uri = fileUri.get();
    if (!query.empty()) {
      GString8 escaped(g_uri_escape_string(query.c_str(), G_URI_RESERVED_CHARS_ALLOWED_IN_PATH "?", FALSE));
      uri += std::string("?") + escaped.get();
    }
    return uri;
  }

  void AddUserScript(const std::string& source, WebKitUserContentInjectedFrames frames) {
    webkit_user_script_unref(NewUserScript(source, frames));
  }

  // Adds a script to the pages; returns it with a reference of the caller's.
  WebKitUserScript* NewUserScript(const std::string& source, WebKitUserContentInjectedFrames frames) {
    WebKitUserScript* script = webkit_user_script_new(
        source.c_str(), frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view_.get()), script);
    return script;
  }

  // The external object's script, for the current origin in place of an earlier one.
  void InstallExternalObject() {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_.get());
    if (externalScript_) {
      webkit_user_content_manager_remove_script(content, externalScript_);
      webkit_user_script_unref(externalScript_);
    }
    std::string source = kExternalObjectScript;
    source.replace(source.find("%s"), 2, JsStringLiteral(origin_));
    externalScript_ = NewUserScript(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME);
  }

  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    if (event == WEBKIT_LOAD_COMMITTED) static_cast<WebKitBrowser*>(self)->hasDocument_ = true;
  }

  static void OnScriptDone(GObject* view, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    // A page without the function, or a script that throws: the call is simply lost.
    if (value) g_object_unref(value);
    if (error) g_error_free(error);
  }

  static void OnExternalMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    auto* browser = static_cast<WebKitBrowser*>(self);
    if (!browser->external_) return;
    // A page of another origin may call the handler directly, without the object.
    if (OriginOf(webkit_web_view_get_uri(browser->view_.get())) != browser->origin_) return;
    JSCValue* message = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_object(message)) return;
    auto property = [message](const char* name) {
      ObjectRef<JSCValue> value(jsc_value_object_get_property(message, name));
      GString8 text(value.get() ? jsc_value_to_string(value.get()) : nullptr);
      return text ? std::string(text.get()) : std::string();
    };
    browser->external_({property("name"), property("argument")});
  }

  std::shared_ptr<ServedFolders> served_;  // shared with the context's scheme handler, which may outlive this
  ObjectRef<WebKitWebView> view_;
  ExternalHandler external_;
  std::string origin_;  // of the pages the host navigated to
  WebKitUserScript* externalScript_ = nullptr;
  bool hasDocument_ = false;
};

std::unique_ptr<Browser> MakeBrowser(BrowserKind kind) { return std::make_unique<WebKitBrowser>(kind); }
GtkWidget* BrowserWidget(Browser& browser) { return static_cast<WebKitBrowser&>(browser).Widget(); }
void DeliverExternalCall(Browser& browser, const ExternalCall& call) {
  static_cast<WebKitBrowser&>(browser).Deliver(call);
}

}  // namespace tessaro::platform::gtk
