// Opens one file as the window does (ReadLessonFile) and says on stdout how
// it went, so that a test can run the reader under limits in a process of
// its own: "fault N" or "lesson", then "peak KiB", then the message.
#include "figure/LessonFile.h"
#include "util/RunError.h"

#include <QString>

#include <cstdio>
#include <exception>
#include <memory>

using namespace affine;

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::string said;
    auto built = std::make_unique<TComposites>();
    try {
        ReadLessonFile(QString::fromLocal8Bit(argv[1]), *built);
        said = "lesson\n";
    } catch (const ELessonError& e) {
        said = "fault " + std::to_string(int(e.Fault)) + "\n" + e.Text();
    } catch (const std::exception& e) {
        said = std::string("other\n") + e.what();
    }
    // The peak of this program's own memory: getrusage's would keep the
    // forking test's from before the exec.
    long peak = 0;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1)
                break;
        std::fclose(status);
    }
    const std::size_t cut = said.find('\n');
    std::printf("%s\npeak %ld\n%s", said.substr(0, cut).c_str(), peak, said.substr(cut + 1).c_str());
    return 0;
}
