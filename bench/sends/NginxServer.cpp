/*
 * Runs nginx as a child process that gives fixed answers. Start finds the program, writes a
 * configuration into a fresh temporary folder, forks, and polls the port until a connection
 * succeeds; the object it returns then owns the folder and the process. A watchdog thread kills
 * nginx when the lifetime passes, while the destructor ends that thread first and then stops and
 * reaps the process. The figures for a run come from nginx itself: the token log and its status
 * page.
 */
#include "NginxServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace RESTClient::bench {
namespace {

constexpr char kStatusPath[] = "/nginx-connections";

// Tries the folders of PATH in order, then /usr/sbin, which an ordinary user's PATH may lack.
std::optional<std::string> FindNginx() {
  std::vector<std::string> folders;
  if (const char* path = std::getenv("PATH")) {
    std::stringstream list(path);
    for (std::string folder; std::getline(list, folder, ':');) folders.push_back(folder);
  }
  folders.push_back("/usr/sbin");
  for (const std::string& folder : folders) {
    const std::string program = folder + "/nginx";
    if (!folder.empty() && access(program.c_str(), X_OK) == 0) return program;
  }
  return std::nullopt;
}

// A port that was free a moment ago (nginx may still lose it to another
// program; Start then tries another).
int FreePort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return 0;
  // The port stays 0, which asks the kernel to choose a free one; getsockname then tells which.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  // Released before nginx is started, as nginx has to bind the same port.
  close(probe);
  return port;
}

bool Accepts(int port) {
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  if (client < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected =
      connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(client);
  return connected;
}

// A text as an nginx quoted string.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\' || c == '$') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string Configuration(const std::string& folder, int port,
                          const std::vector<FixedAnswer>& answers, std::string_view tokenPath) {
  std::ostringstream conf;
  // Without daemon and master, nginx stays in the forked process, so the pid from fork is the one
  // to signal and reap. The high keepalive limit lets one connection carry a long run.
  conf << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
       << "pid " << folder << "/nginx.pid;\nerror_log " << folder << "/error.log error;\n"
       << "events { worker_connections 64; }\nhttp {\n  access_log off;\n  server_tokens off;\n"
       << "  keepalive_requests 10000000;\n  keepalive_timeout 300s;\n";
  // Moved into the private folder because the built-in locations may not be writable for this
  // user.
  for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
    conf << "  " << temp << "_temp_path " << folder << '/' << temp << ";\n";
  }
  conf << "  server {\n    listen 127.0.0.1:" << port << ";\n";
  for (const FixedAnswer& answer : answers) {
    conf << "    location = " << answer.path << " {\n";
    // Overrides the server-wide "access_log off" for this one path; tokenRequests counts the
    // lines.
    if (answer.path == tokenPath) conf << "      access_log " << folder << "/token.log;\n";
    conf << "      default_type " << Quoted(answer.contentType) << ";\n"
         << "      return 200 " << Quoted(answer.body) << ";\n    }\n";
  }
  conf << "    location = " << kStatusPath << " { stub_status; }\n  }\n}\n";
  return conf.str();
}

// Starts nginx; its pid, or -1.
pid_t Launch(const std::string& folder, std::optional<int> cpu) {
  const std::optional<std::string> nginx = FindNginx();
  if (!nginx) return -1;
  // The paths are built before the fork: another thread may hold the heap's lock at that moment,
  // so the child should not allocate before exec.
  const std::string conf = folder + "/nginx.conf";
  const std::string errors = folder + "/error.log";
  const pid_t parent = getpid();
  const pid_t pid = fork();
  // Returns in the parent, and also with -1 when fork failed.
  if (pid != 0) return pid;
  // The child: gone when the benchmark is, whatever ends it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died before prctl took effect, no signal would come; a changed parent pid
  // reveals that. Linux ties the signal to the thread that forked, so that thread must outlive the
  // server.
  if (getppid() != parent) _exit(127);
  if (cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(static_cast<size_t>(*cpu), &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  const int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  // "-e" names the error log before the configuration is read, so even a rejected configuration
  // leaves its reason where Start looks for it.
  execl(nginx->c_str(), "nginx", "-p", folder.c_str(), "-c", conf.c_str(), "-e", errors.c_str(),
        static_cast<char*>(nullptr));
  // Reached only when exec failed; _exit skips the exit handlers and the buffered output copied
  // from the parent.
  _exit(127);
}

// A file that cannot be opened reads as empty, so a missing token log counts as no requests.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::unique_ptr<NginxServer> NginxServer::Start(const std::vector<FixedAnswer>& answers,
                                                std::string_view tokenPath, std::optional<int> cpu,
                                                std::chrono::seconds lifetime, std::string& why) {
  if (!FindNginx()) {
    why = "no nginx on PATH or in /usr/sbin";
    return nullptr;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "bench-sends-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    why = "no temporary folder";
    return nullptr;
  }
  const std::string folder = pattern;
  // Up to five tries, each with a new port and a rewritten configuration; a try polls 500 times
  // with 10 ms between, about 5 seconds.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const int port = FreePort();
    std::ofstream(folder + "/nginx.conf") << Configuration(folder, port, answers, tokenPath);
    const pid_t pid = Launch(folder, cpu);
    if (pid < 0) break;
    for (int wait = 0; wait < 500; ++wait) {
      // Looked at before the port: if another program took the port, nginx ends, and a connection
      // would reach that program instead.
      if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // it ended: try another port
      if (Accepts(port)) {
        return std::unique_ptr<NginxServer>(new NginxServer(folder, port, pid, lifetime));
      }
      usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    why = "nginx did not start: " + ReadFile(folder + "/error.log");
  }
  std::filesystem::remove_all(folder);
  return nullptr;
}

NginxServer::NginxServer(std::string folder, int port, pid_t pid, std::chrono::seconds lifetime)
    : folder_(std::move(folder)), port_(port), pid_(pid) {
  watchdog_ = std::thread([this, lifetime] {
    std::unique_lock<std::mutex> lock(mutex_);
    // Only kills and does not reap: the pid stays reserved until the destructor's waitpid, so it
    // cannot pass to another process meanwhile.
    if (!ending_.wait_for(lock, lifetime, [this] { return ended_; })) kill(pid_, SIGKILL);
  });
}

NginxServer::~NginxServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
  }
  ending_.notify_all();
  // Joined before the process is reaped, so the watchdog cannot signal a pid that has been freed.
  watchdog_.join();
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  // With an error code remove_all reports failures instead of throwing, which a destructor must
  // not do.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string NginxServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

size_t NginxServer::tokenRequests() const {
  const std::string log = ReadFile(folder_ + "/token.log");
  size_t lines = 0;
  for (char c : log) lines += c == '\n' ? 1 : 0;
  return lines;
}

std::optional<size_t> NginxServer::connectionsAccepted() const {
  // A plain HTTP/1.0 request on a connection of its own; the answer's
  // third line holds "accepts handled requests".
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  if (client < 0) return std::nullopt;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port_));
  std::string answer;
  if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    // With HTTP/1.0 and no keep-alive nginx closes the connection after its answer, which ends the
    // read loop below.
    const std::string request = std::string("GET ") + kStatusPath + " HTTP/1.0\r\n\r\n";
    if (write(client, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
      char buffer[1024];
      for (ssize_t got; (got = read(client, buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<size_t>(got));
      }
    }
  }
  close(client);
  const size_t counts = answer.find("requests\n");
  if (counts == std::string::npos) return std::nullopt;
  // Skips the 9 characters of "requests\n"; strtoull passes over the leading space and stops after
  // the first number, the accepted connections.
  const size_t accepts = std::strtoull(answer.c_str() + counts + 9, nullptr, 10);
  // Start's probe of the port was accepted too.
  if (accepts < 2) return std::nullopt;
  // Takes off the probe and this request's own connection: 12 accepted gives 10.
  return accepts - 2;
}

}  // namespace RESTClient::bench
