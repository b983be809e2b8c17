/*
 * Finds the user's language from the environment and opens web addresses with the desktop's opener
 * program. The language path runs from a locale variable to a short code and from there to a
 * LanguageType, with English wherever a step finds nothing usable. An address must pass the scheme
 * and character checks, is then recorded in a list shared by the process, and is launched only if
 * a display is available. The list is guarded by one mutex, which is released before the opener is
 * started.
 */
#include "engine/platform/Device.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::mutex& urlMutex() {
  static std::mutex m;
  return m;
}

// Callers must hold urlMutex() while they use the returned reference.
std::vector<std::string>& openedURLs() {
  static std::vector<std::string> urls;
  return urls;
}

// A variable that is set but empty counts as not set.
bool isSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// "de_AT.UTF-8@euro" -> "de"; "" when the text names no language.
std::string codeFromLocale(std::string value) {
  std::string code;
  for (char c : value) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return "";
    code.push_back(c);
  }
  if (code.size() < 2 || code.size() > 3) return "";
  // Alternative codes are folded into one form, so that "no" finds the "nb" row of the language
  // table. "he" and "id" have no row there and end up as English.
  if (code == "no") return "nb";
  if (code == "iw") return "he";
  if (code == "in") return "id";
  return code;
}

}  // namespace

// The first variable with a value decides, even if its text names no language: the result is then
// "en" and the later variables are not consulted. A LANGUAGE made up of colons alone is the
// exception and is passed over.
std::string Device::getCurrentLanguageCode() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* raw = std::getenv(name);
    if (!raw || !*raw) continue;
    std::string value = raw;
    if (std::string_view(name) == "LANGUAGE") {
      // A preference list such as "pt_BR:pt:en": its first entry counts.
      size_t start = value.find_first_not_of(':');
      if (start == std::string::npos) continue;
      // Without a further colon find() returns npos, and substr() cuts the huge length down to the
      // end of the text. ":pt_BR:pt" starts at 1 and yields "pt_BR".
      value = value.substr(start, value.find(':', start) - start);
    }
    if (value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0) return "en";
    std::string code = codeFromLocale(value);
    return code.empty() ? "en" : code;
  }
  return "en";
}

LanguageType Device::languageForCode(const std::string& code) {
  static const struct {
    const char* code;
    LanguageType type;
  } kTable[] = {
      {"zh", LanguageType::CHINESE},   {"fr", LanguageType::FRENCH},    {"it", LanguageType::ITALIAN},
      {"de", LanguageType::GERMAN},    {"es", LanguageType::SPANISH},   {"nl", LanguageType::DUTCH},
      {"ru", LanguageType::RUSSIAN},   {"ko", LanguageType::KOREAN},    {"ja", LanguageType::JAPANESE},
      {"hu", LanguageType::HUNGARIAN}, {"pt", LanguageType::PORTUGUESE}, {"ar", LanguageType::ARABIC},
      {"nb", LanguageType::NORWEGIAN}, {"nn", LanguageType::NORWEGIAN}, {"pl", LanguageType::POLISH},
  };
  for (const auto& entry : kTable)
    if (code == entry.code) return entry.type;
  return LanguageType::ENGLISH;
}

LanguageType Device::getCurrentLanguage() { return languageForCode(getCurrentLanguageCode()); }

static bool hasWebScheme(const std::string& url) {
  auto startsWithNoCase = [&](const char* prefix) {
    size_t n = std::strlen(prefix);
    return url.size() > n && strncasecmp(url.c_str(), prefix, n) == 0;
  };
  return startsWithNoCase("http://") || startsWithNoCase("https://");
}

// Starts the opener detached from us (double fork, so no child is left to
// reap) and reports whether it could be executed.
static bool launchOpener(const std::string& url) {
  const char* opener = "xdg-open";
  // execvp takes writable strings, hence the copy. It is made before the fork because allocating
  // memory in the child of a multithreaded process could deadlock.
  std::string arg = url;
  char* argv[] = {const_cast<char*>(opener), arg.data(), nullptr};

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    logWarning("cannot open address: %s (%s)", url.c_str(), std::strerror(errno));
    return false;
  }
  pid_t child = ::fork();
  if (child < 0) {
    // The close calls may overwrite errno, so the reason for the failed fork is kept first.
    int err = errno;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    logWarning("cannot open address: %s (%s)", url.c_str(), std::strerror(err));
    return false;
  }
  if (child == 0) {
    ::close(pipeFds[0]);
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::setsid();
      int devNull = ::open("/dev/null", O_RDWR);
      if (devNull >= 0) {
        ::dup2(devNull, 0);
        ::dup2(devNull, 1);
        // If the descriptor is itself 0, 1 or 2, closing it would take away a standard stream.
        if (devNull > 2) ::close(devNull);
      }
      ::execvp(opener, argv);
      // execvp returns only on failure, so from here on the error number is sent to the waiting
      // parent.
      int err = errno;
      ssize_t written = ::write(pipeFds[1], &err, sizeof err);
      (void)written;
      ::_exit(127);
    }
    if (grandchild < 0) {
      int err = errno;
      ssize_t written = ::write(pipeFds[1], &err, sizeof err);
      (void)written;
    }
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  int status = 0;
  // The child exits right after its own fork, so this wait is short and does not last as long as
  // the opener runs. A signal may interrupt it, hence the retry.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The write end closes on a successful exec; an error number arrives otherwise.
  int err = 0;
  ssize_t got;
  // This blocks until the grandchild has executed the opener or reported an error. It can see the
  // end of the pipe because the parent closed its own write end above.
  do {
    got = ::read(pipeFds[0], &err, sizeof err);
  } while (got < 0 && errno == EINTR);
  ::close(pipeFds[0]);
  if (got == static_cast<ssize_t>(sizeof err)) {
    logWarning("cannot open address: %s (%s: %s)", url.c_str(), opener, std::strerror(err));
    return false;
  }
  return true;
}

bool Device::openURL(const std::string& url) {
  bool clean = true;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) clean = false;
  if (!hasWebScheme(url) || !clean) {
    logWarning("refused to open address: %s (only http and https addresses are opened)", url.c_str());
    return false;
  }
  {
    // The inner block ends the lock before launchOpener(), so the process does not fork or wait
    // with the mutex held.
    std::lock_guard<std::mutex> lock(urlMutex());
    openedURLs().push_back(url);
  }
  // SNACK_URL_RECORD_ONLY works by being present, even when empty, while the display variables
  // need a value. True here means accepted and recorded, not launched.
  if (std::getenv("SNACK_URL_RECORD_ONLY") || (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))) return true;
  return launchOpener(url);
}

std::vector<std::string> Device::getOpenedURLs() {
  std::lock_guard<std::mutex> lock(urlMutex());
  return openedURLs();
}

void Device::clearOpenedURLs() {
  std::lock_guard<std::mutex> lock(urlMutex());
  openedURLs().clear();
}

}  // namespace engine
