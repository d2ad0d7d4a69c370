// The `mossberry` window on an X server of the benchmark's own (Xvfb), Java host included: the time
// from starting the process to its first frame on the screen, and the peak memory of a walk through
// every screen. Each is measured twice in one run: as the window presents today (its own frame
// copied into the window surface) and, for reference, through SDL's GL texture path
// (SDL_FRAMEBUFFER_ACCELERATION=opengl: GL in software on a machine without a GPU).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const char* const kPresentModes[] = {"window surface", "GL texture"};

struct Run {
  double firstFrameMs = -1;  // -1: no first frame was reported
  double peakMib = 0;
  bool ended = false;
};

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts `arguments` with `environment` added to ours and its standard error on a pipe.
pid_t spawn(std::vector<std::string> arguments, const std::vector<std::string>& environment, int& errors) {
  std::vector<std::string> variables = environment;
  for (char** at = environ; *at; ++at) variables.emplace_back(*at);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv = pointersTo(arguments), envp = pointersTo(variables);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  errors = ends[0];
  return pid;
}

// An X server of the benchmark's own, on a display number it picks itself.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int ends[2];
    if (pipe(ends) != 0) return;
    std::vector<std::string> arguments = {"/usr/bin/Xvfb", "-displayfd", std::to_string(ends[1]),
                                          "-screen",       "0",          "1600x1200x24",
                                          "-nolisten",     "tcp"};
    std::vector<std::string> none;
    std::vector<char*> argv = pointersTo(arguments);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    close(ends[1]);
    std::string number;
    for (char c; read(ends[0], &c, 1) == 1 && c != '\n';) number += c;
    close(ends[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

VirtualDisplay& display() {
  static VirtualDisplay instance;
  return instance;
}

std::string writeScript(const std::string& name, const std::string& text) {
  std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path) << text;
  return path;
}

// The program of this build, or the one MOSSBERRY_BENCH_PROGRAM names (another build's, to compare
// before and after by turns).
std::string program() {
  const char* other = std::getenv("MOSSBERRY_BENCH_PROGRAM");
  return other && *other ? other : MOSSBERRY_PROGRAM;
}

// Runs the program in a window on its script, fresh data each time; reads its log as it comes, so
// the first frame is timed when the program reports it.
// Without a script the program runs as a child starts it, and is asked to close (SIGTERM, which SDL
// turns into a quit) once it has shown its first frame.
Run runProgram(const std::string& script, int mode) {
  std::string data = (std::filesystem::temp_directory_path() / "mossberry-bench-window").string();
  std::filesystem::remove_all(data);
  std::vector<std::string> environment = {"DISPLAY=" + display().name(), "SDL_VIDEODRIVER=x11",
                                          "SDL_AUDIODRIVER=dummy"};
  if (mode == 1) environment.push_back("SDL_FRAMEBUFFER_ACCELERATION=opengl");
  Run run;
  int errors = -1;
  auto start = Clock::now();
  std::vector<std::string> arguments = {program(), "--data", data};
  if (!script.empty()) arguments.insert(arguments.end(), {"--script", script});
  pid_t pid = spawn(arguments, environment, errors);
  if (pid < 0) return run;
  std::string log;
  char buffer[4096];
  for (ssize_t got; (got = read(errors, buffer, sizeof buffer)) > 0;) {
    log.append(buffer, static_cast<std::size_t>(got));
    if (run.firstFrameMs < 0 && log.find("[SdlWindow] first frame shown") != std::string::npos) {
      run.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (script.empty()) kill(pid, SIGTERM);
    }
  }
  close(errors);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peakMib = static_cast<double>(usage.ru_maxrss) / 1024.0;
  if (!run.ended) std::fprintf(stderr, "%s", log.c_str());
  std::filesystem::remove_all(data);
  return run;
}

bool ready(benchmark::State& state) {
  if (display().name().empty()) {
    state.SkipWithError("Xvfb did not start");
    return false;
  }
  state.SetLabel(kPresentModes[state.range(0)]);
  return true;
}

// Process start to the first frame on the screen, the program run on `script` ("" for none), in
// the present mode of the benchmark's argument.
void startToFirstFrame(benchmark::State& state, const std::string& script) {
  if (!ready(state)) return;
  std::vector<double> times;
  for (auto _ : state) {
    Run run = runProgram(script, static_cast<int>(state.range(0)));
    if (!run.ended || run.firstFrameMs < 0) {
      state.SkipWithError("the program showed no frame or did not end cleanly");
      return;
    }
    state.SetIterationTime(run.firstFrameMs / 1000.0);
    times.push_back(run.firstFrameMs);
  }
  // On a shared machine a few runs wait for a core: the median and the fastest run say more than
  // the mean.
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["fastest_ms"] = times.front();
}

// A scripted run (the script ends the program right after its first frame). Each scripted frame
// waits for the picture loads asked for before it, as in the tests.
void BM_WindowStartToFirstFrame(benchmark::State& state) {
  static const std::string script = writeScript("mossberry-bench-first-frame.txt", "wait 0.016\n");
  startToFirstFrame(state, script);
}
BENCHMARK(BM_WindowStartToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// The program as a child starts it, without a script: nothing waits for the loader thread.
void BM_WindowStartToFirstFrameUnscripted(benchmark::State& state) {
  startToFirstFrame(state, "");
}
BENCHMARK(BM_WindowStartToFirstFrameUnscripted)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// Peak resident memory over the logo screen, the main menu, a play screen with a part dragged and
// the finished picture's reward, in real time.
void BM_WindowPeakMemoryOverAWalk(benchmark::State& state) {
  if (!ready(state)) return;
  static const std::string script = writeScript("mossberry-bench-walk.txt",
                                                "wait 4.5\n"
                                                "tap 426 320\n"
                                                "wait 1\n"
                                                "drag 105 300 426 320 1\n"
                                                "wait 2.5\n");
  double peak = 0;
  for (auto _ : state) {
    Run run = runProgram(script, static_cast<int>(state.range(0)));
    if (!run.ended) {
      state.SkipWithError("the program did not end cleanly");
      return;
    }
    peak = std::max(peak, run.peakMib);
  }
  state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_WindowPeakMemoryOverAWalk)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
