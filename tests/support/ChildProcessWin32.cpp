/*
 * Starts test children on Windows with their standard streams on pipes and the caller's variables
 * merged into the inherited environment. RunProgram feeds the input, collects both outputs and the
 * exit code in one call. RunningProgram keeps a child alive between calls, lets the caller read
 * its output piecewise and gathers its stderr on a thread. Both go through Spawn, which also puts
 * the child in a job shared by the whole process. Pipes end only when each copy of the child's end
 * is closed, so the parent must drop its own copies after the start.
 */
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <cwctype>
#include <stdexcept>
#include <string_view>

#include "support/ChildProcess.h"
#include "support/CommandLineQuoting.h"
#include "text/Utf8Decode.h"

namespace RESTClient::test {

namespace {

using Clock = std::chrono::steady_clock;

// UTF-16 for the system (wchar_t is 16 bits wide on Windows); ill-formed
// UTF-8 as U+FFFD, which no argument of a test holds on purpose.
std::wstring Wide(std::string_view utf8) {
  const std::u16string units = text::Utf16FromUtf8(utf8);
  return std::wstring(units.begin(), units.end());
}

// Reads GetLastError while building the message, so it must be called directly after the call that
// failed, before another system call can replace the code.
std::runtime_error Failure(const std::string& what) {
  return std::runtime_error(what + " failed (error " + std::to_string(GetLastError()) + ")");
}

// Owns one kernel handle and closes it once. Declaring the moves removes the copies, so two
// objects cannot close the same handle.
class Handle {
 public:
  Handle() = default;
  // CreateFileW reports failure as INVALID_HANDLE_VALUE while other calls return null; folding
  // both into null lets one test against nullptr serve for all.
  explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~Handle() { reset(); }
  Handle(Handle&& other) noexcept : handle_(other.release()) {}
  Handle& operator=(Handle&& other) noexcept {
    // Without this test a self-move would close the handle and then keep nothing.
    if (this != &other) {
      reset();
      handle_ = other.release();
    }
    return *this;
  }

  HANDLE get() const { return handle_; }
  HANDLE release() {
    HANDLE handle = handle_;
    handle_ = nullptr;
    return handle;
  }
  void reset() {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// The child's end inheritable, ours not.
struct Pipe {
  Handle read;
  Handle write;
  enum class ChildEnd { Read, Write };
  explicit Pipe(ChildEnd childEnd) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) throw Failure("CreatePipe");
    read = Handle(readEnd);
    write = Handle(writeEnd);
    // CreatePipe made both ends inheritable. If the child also inherited our end of its stdin, it
    // would hold a writer to its own input and never see the end of it.
    const HANDLE ours = childEnd == ChildEnd::Read ? writeEnd : readEnd;
    SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0);
  }
};

Handle NullDevice(DWORD access) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  Handle device(CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                            OPEN_EXISTING, 0, nullptr));
  if (device.get() == nullptr) throw Failure("opening NUL");
  return device;
}

// The program is the first word because a child finds its own name in argv[0]; its arguments
// follow from argv[1].
std::wstring CommandLine(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::wstring> words = {Wide(program)};
  for (const std::string& argument : arguments) words.push_back(Wide(argument));
  return JoinedCommandLine(words);
}

std::wstring Upper(std::wstring_view text) {
  std::wstring upper(text);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  return upper;
}

// Names of variables compare without regard to case on Windows.
std::wstring NameOf(std::wstring_view entry) {
  // "=C:=C:\dir": the hidden per-drive entries start with '='.
  return Upper(entry.substr(0, entry.find(L'=', 1)));
}

// NameOf has put the name in upper case, so these literals must be upper case too, and
// "http_proxy=x" is dropped like "HTTP_PROXY=x". Only inherited entries pass through here; a test
// can still add such a variable itself.
bool IsInherited(std::wstring_view entry) {
  const std::wstring name = NameOf(entry);
  return name != L"HTTP_PROXY" && name != L"HTTPS_PROXY" && name != L"ALL_PROXY" &&
         !name.starts_with(L"RESTCLIENT_");
}

// A UTF-16 environment block: the inherited entries but those that are
// added, then the added ones.
std::wstring EnvironmentBlock(const std::vector<std::string>& added) {
  std::vector<std::wstring> addedEntries;
  for (const std::string& entry : added) addedEntries.push_back(Wide(entry));
  std::wstring block;
  wchar_t* const strings = GetEnvironmentStringsW();
  // The system's block is a run of zero-terminated strings closed by an empty one, so each step
  // skips the text and its terminator.
  for (const wchar_t* entry = strings; entry != nullptr && *entry != 0;
       entry += std::wcslen(entry) + 1) {
    bool replaced = false;
    for (const std::wstring& addedEntry : addedEntries) {
      // An added "PATH=x" displaces an inherited "Path=y", since both names become "PATH"; keeping
      // both would leave two entries for one variable.
      replaced = replaced || NameOf(addedEntry) == NameOf(entry);
    }
    if (!replaced && IsInherited(entry)) block.append(entry).push_back(L'\0');
  }
  if (strings != nullptr) FreeEnvironmentStringsW(strings);
  for (const std::wstring& entry : addedEntries) block.append(entry).push_back(L'\0');
  // The block ends with an empty string after the last entry's terminator. With no entries there
  // is no such terminator, so one is added here to make the two zeros.
  if (block.empty()) block.push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

// Children end with the tests: a job that kills what it holds when its last
// handle closes, as the tests' process ends, however it ends.
HANDLE ChildrenJob() {
  // Made once, on first use, and kept open on purpose: closing this handle earlier would kill the
  // children still running. It stays null if the job cannot be made, and Spawn then goes on
  // without it.
  static const HANDLE job = [] {
    HANDLE made = CreateJobObjectW(nullptr, nullptr);
    if (made != nullptr) {
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
      limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
      SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    return made;
  }();
  return job;
}

struct StandardHandles {
  HANDLE input;
  HANDLE output;
  HANDLE error;
};

// Returns with hProcess open, which the caller must close; the thread handle is closed here. The
// handles passed in must be inheritable and remain the caller's.
PROCESS_INFORMATION Spawn(const std::string& program, const std::vector<std::string>& arguments,
                          const StandardHandles& handles,
                          const std::vector<std::string>& environment = {}) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = handles.input;
  startup.hStdOutput = handles.output;
  startup.hStdError = handles.error;
  std::wstring line = CommandLine(program, arguments);
  std::wstring block = EnvironmentBlock(environment);
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into the command line, hence the mutable line.data(). TRUE lets the
  // child inherit the standard handles, and the Unicode flag tells the system that the block holds
  // UTF-16.
  if (!CreateProcessW(Wide(program).c_str(), line.data(), nullptr, nullptr, TRUE,
                      CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(), nullptr,
                      &startup, &started)) {
    throw Failure("cannot start " + program + ": CreateProcessW");
  }
  if (ChildrenJob() != nullptr) AssignProcessToJobObject(ChildrenJob(), started.hProcess);
  CloseHandle(started.hThread);
  return started;
}

// Reads a pipe to its end (the child and every copy of its end closed).
std::string ReadToEnd(HANDLE pipe) {
  std::string bytes;
  char chunk[65536];
  DWORD got = 0;
  while (ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  return bytes;
}

void WriteAll(HANDLE pipe, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    // Pieces of at most 1 MiB keep the size within a DWORD: 2.5 MiB goes out as 1, 1 and 0.5 MiB,
    // or in more writes if fewer bytes are taken.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1 << 20));
    DWORD sent = 0;
    // A child may end or close its stdin without reading everything; that is no error of the test,
    // so the rest is dropped.
    if (!WriteFile(pipe, bytes.data() + written, chunk, &sent, nullptr) || sent == 0) return;
    written += sent;
  }
}

// Its exit code; one still running at `deadline` is ended (-1).
int WaitForExit(HANDLE process, Clock::time_point deadline, bool& killed) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // A deadline already past gives a negative count. Cast unclamped, -5 ms would become 4294967291
  // ms, a wait of some 49 days.
  const DWORD wait = static_cast<DWORD>(std::max<int64_t>(left.count(), 0));
  if (WaitForSingleObject(process, wait) != WAIT_OBJECT_0) {
    TerminateProcess(process, 1);
    // TerminateProcess only starts the ending, so this waits until the process is really gone.
    WaitForSingleObject(process, INFINITE);
    killed = true;
  }
  DWORD code = 0;
  // `killed` may come in already true, as from RunningProgram::kill; the result is then -1 even if
  // the process ended in time, not the 1 given to TerminateProcess.
  if (killed || !GetExitCodeProcess(process, &code)) return -1;
  return static_cast<int>(code);
}

// Ends the child at the deadline unless `finished` is set first.
class Watchdog {
 public:
  Watchdog(HANDLE process, Clock::time_point deadline)
      : done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), thread_([this, process, deadline] {
          const auto left =
              std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
          const DWORD wait = static_cast<DWORD>(std::max<int64_t>(left.count(), 0));
          if (WaitForSingleObject(done_.get(), wait) != WAIT_OBJECT_0) {
            fired_ = true;
            TerminateProcess(process, 1);
          }
        }) {}
  ~Watchdog() {
    // The event cuts the thread's wait short, so a child that ends early does not hold the test
    // until the deadline.
    SetEvent(done_.get());
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  bool fired() const { return fired_; }

 private:
  Handle done_;
  std::atomic<bool> fired_{false};
  // Declared last because members are initialised in order: the thread uses done_ and fired_ as
  // soon as it starts.
  std::thread thread_;
};

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const RunSettings& settings) {
  Pipe in(Pipe::ChildEnd::Read);
  Pipe out(Pipe::ChildEnd::Write);
  Pipe err(Pipe::ChildEnd::Write);
  if (settings.outputRefused) out.read.reset();  // every write to it fails
  const Clock::time_point deadline = Clock::now() + kChildTimeLimit;
  const PROCESS_INFORMATION started = Spawn(
      program, arguments, {in.read.get(), out.write.get(), err.write.get()}, settings.environment);
  const Handle process(started.hProcess);
  // The child has its own copies now. Kept open here, the write ends would stop ReadToEnd from
  // ever seeing the end, and in.read would keep WriteAll from failing once the child is gone.
  in.read.reset();
  out.write.reset();
  err.write.reset();

  ProgramResult result;
  bool killed = false;
  {
    const Watchdog watchdog(process.get(), deadline);
    // Input and stderr on threads of their own, so that no pipe blocks the
    // child while we wait on another.
    std::thread writer([&] {
      WriteAll(in.write.get(), settings.input);
      // Closing our end is what tells the child that its input is complete.
      in.write.reset();
    });
    std::thread errReader([&] { result.err = ReadToEnd(err.read.get()); });
    if (out.read.get() != nullptr) result.out = ReadToEnd(out.read.get());
    errReader.join();
    writer.join();
    result.exitCode = WaitForExit(process.get(), deadline, killed);
    // The watchdog ends the child with code 1, which WaitForExit could take for the child's own
    // exit code.
    if (watchdog.fired()) result.exitCode = -1;
  }
  return result;
}

RunningProgram::RunningProgram(const std::string& program,
                               const std::vector<std::string>& arguments) {
  Pipe out(Pipe::ChildEnd::Write);
  Pipe err(Pipe::ChildEnd::Write);
  const Handle input = NullDevice(GENERIC_READ);
  const PROCESS_INFORMATION started =
      Spawn(program, arguments, {input.get(), out.write.get(), err.write.get()});
  process_ = started.hProcess;
  processId_ = started.dwProcessId;
  // Ownership passes to the raw members, which the destructor closes; the write ends close with
  // the local pipes when the constructor returns.
  outPipe_ = out.read.release();
  errPipe_ = err.read.release();
  errReader_ = std::thread([this] { err_ = ReadToEnd(errPipe_); });
}

RunningProgram::~RunningProgram() {
  if (process_ != nullptr) {
    kill();
    wait();
  }
  // The reader uses errPipe_, so it is joined before that handle is closed.
  if (errReader_.joinable()) errReader_.join();
  if (outPipe_ != nullptr) CloseHandle(outPipe_);
  if (errPipe_ != nullptr) CloseHandle(errPipe_);
}

// Gives at most 1 MiB a call, whatever the capacity, and 0 at the end of the output or on failure.
size_t RunningProgram::readOutput(char* buffer, size_t capacity) {
  DWORD got = 0;
  const DWORD most = static_cast<DWORD>(std::min<size_t>(capacity, 1 << 20));
  if (outPipe_ == nullptr || !ReadFile(outPipe_, buffer, most, &got, nullptr)) return 0;
  return got;
}

void RunningProgram::kill() {
  if (process_ == nullptr) return;
  TerminateProcess(process_, 1);
  killed_ = true;
}

// The signal number is ignored. The child is asked to stop through an event named after its id,
// such as "Local\restclient-stop-4120" for process 4120; if that event cannot be opened or set,
// the child is killed.
ProgramResult RunningProgram::stop(int) {
  if (process_ != nullptr) {
    const std::wstring name = L"Local\\restclient-stop-" + std::to_wstring(processId_);
    const Handle stopEvent(OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str()));
    if (stopEvent.get() == nullptr || !SetEvent(stopEvent.get())) kill();
  }
  return wait();
}

// The time limit counts from this call, not from the start. The handle is closed afterwards, so a
// second call returns -1.
int RunningProgram::waitForExit() {
  if (process_ == nullptr) return -1;
  const int exitCode = WaitForExit(process_, Clock::now() + kChildTimeLimit, killed_);
  CloseHandle(process_);
  process_ = nullptr;
  return exitCode;
}

// err_ is written by the reader thread without a lock, so it may be read only after the join,
// which blocks until the child's stderr is closed.
std::string RunningProgram::collectErrors() {
  if (errReader_.joinable()) errReader_.join();
  return err_;
}

}  // namespace RESTClient::test
