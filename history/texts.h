#pragma once
// What the history tells the user, each text in one place (code page 932).
#include <cstdint>
#include <string>

std::string HistoryCaption();
// The file is damaged or not the game's: it is left alone.
std::string HistoryRefusedText(const std::string& fileName);
// The file cannot be written now: the runs wait in memory.
std::string HistoryUnwritableText(const std::string& fileName);
// The progress window's time line in words.
std::string ProgressSummary(int64_t runs, const std::string& latest, const std::string& best,
                            const std::string& average);
// A moment as the runs' table shows it.
std::string RunMoment(int year, unsigned month, unsigned day, int hour, int minute);
// The export's file dialog, and what it says when the file cannot be written.
std::string ExportCaption();
std::string ExportFailedText(const std::string& fileName);
// Asked before a player with runs is deleted.
std::string DeleteWithRunsQuestion(const std::string& name, int64_t runs);
// The file could not be read or written: neither the player nor the runs are deleted.
std::string HistoryNotDeletedText(const std::string& name, const std::string& fileName);
