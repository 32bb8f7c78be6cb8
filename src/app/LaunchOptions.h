#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace Heapfield {

// What the command line asked for (see the README for each option).
struct LaunchOptions {
    bool Headless = false;
    bool Window = false;
    std::optional<double> Seconds;
    int Fps = 60;
    // A window's frame cap where its swap does not pace the frames.
    int MaxFps = 60;
    std::uint64_t Seed = 1;
    std::optional<std::filesystem::path> DataDir;
    std::filesystem::path ContentDir;
    std::optional<std::filesystem::path> Screenshot;
    // The window's size in window units: a headless run lays its UI out and
    // takes its screenshot at this size, a window opens at it.
    int WindowWidth = 540;
    int WindowHeight = 960;
    // Touches, clicks and keys fed to a headless run at given frames.
    std::optional<std::filesystem::path> InputScript;
    // Write the run's stick and clicks as timeline lines to this file.
    std::optional<std::filesystem::path> Record;
    // Play this timeline back instead of the player's touches.
    std::optional<std::filesystem::path> Replay;
    // The game steers itself (see Autoplayer); a run that gets stuck fails.
    bool Autoplay = false;
    // With --autoplay: watch the rewarded videos the game offers (chests)
    // instead of refusing them.
    bool AutoplayAds = false;
    // The simulated ad network: the share of loads that find an ad, and the
    // seconds a load takes.
    float AdFill = 1.0f;
    double AdLatency = 1.0;
    // Stop a headless run once this many levels have been completed, as the
    // next one begins.
    std::optional<int> Levels;
    // Keep a headless run's progress in this file as it goes (RunProgressFile).
    std::optional<std::filesystem::path> ProgressFile;
    bool Summary = false;
    // With --autoplay: write each level's milestones to this file as JSON
    // and print them as a table (PaceReport).
    std::optional<std::filesystem::path> PaceReport;
    // --soak-report: at each level's start count what is alive, and at the
    // end write the table and its verdict to this file (SoakReport).
    std::optional<std::filesystem::path> SoakReport;
    bool Version = false;
    // --check-content: check this content folder, print its faults and exit.
    std::optional<std::filesystem::path> CheckContent;
    // --level: start at this level of the chain (1 is the first), as a
    // fresh game arriving there would, on a scratch save of the run's own.
    std::optional<int> StartLevel;
    // --watch-content: check the content folder again whenever a file of it
    // changes and rebuild the running level from it (ContentReload).
    bool WatchContent = false;
    // --analytics-report: summarise this analytics file and exit; an empty
    // path is the data folder's own.
    std::optional<std::filesystem::path> AnalyticsReport;
};

enum class DisplayMode { Headless, Window };

}  // namespace Heapfield
