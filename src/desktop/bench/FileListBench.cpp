// Filling the file list with a folder of 1,000 entries once its listing has arrived: names, icons,
// sizes, type names and the sort (goal: under 300 ms). Median of 5.
//
//   QT_QPA_PLATFORM=offscreen bench_file_list [entries=1000]
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <QTemporaryDir>

#include "desktop/FileView.h"
#include "desktop/QtHost.h"
#include "link/PhoneSession.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir profile;
    QtHost host({profile.filePath(QStringLiteral("profile.ini")), profile.path()});
    SetHost(&host); // the list writes its status line through the host
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const char* extensions[] = {".jpg", ".mid", ".txt", ".3gp", ".thm", ".amr", ".gif", ""};
    std::vector<CPhoneFileEntry> listing;
    for (int i = 0; i < count; ++i) {
        const bool folder = i % 10 == 0;
        listing.push_back({"entry " + std::to_string((i * 7919) % count) + (folder ? "" : extensions[i % 8]),
                           folder ? 1 : 0, folder ? 0 : i * 37});
    }
    CPhoneSession session;
    CFileView view(session);
    view.resize(600, 400);
    view.show();
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        view.Fill("/Pictures", &listing);
        QApplication::processEvents(); // laid out and painted
        times.push_back(timer.nsecsElapsed() / 1e6);
        view.Fill("/", nullptr);
    }
    std::sort(times.begin(), times.end());
    std::printf("file list of %d entries filled, sorted and painted: %.1f ms (median of 5; goal < 300 ms: %s)\n",
                count, times[2], times[2] < 300 ? "met" : "missed");
    SetHost(nullptr);
    return 0;
}
