#pragma once
// The errors the platform raises. Messages are code page 932 byte strings,
// like every other text the game shows.
#include <stdexcept>
#include <string>

// Why a system call failed, in words for the user: the common causes of a
// failed save in Japanese, any other in the system's own words after a
// Japanese lead; empty for 0.
std::string SystemErrorReason(int errnum);

// "text（reason）", or text alone when there is no reason.
std::string WithReason(const std::string& text, int errnum);

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// Ends what the program was doing without a report: the program is ending.
class EAbort : public Exception {
  public:
    EAbort() : Exception("aborted") {}
};

// A file could not be opened for reading.
class EFOpenError : public Exception {
  public:
    explicit EFOpenError(const std::string& fileName);
};

// A file could not be created or written.
class EFCreateError : public Exception {
  public:
    explicit EFCreateError(const std::string& fileName);
    // The message ends with the reason the system gave, if any.
    EFCreateError(const std::string& fileName, int errnum);
    EFCreateError(const std::string& fileName, const std::string& reason);
};

// Fewer bytes could be read than the caller needs.
class EReadError : public Exception {
  public:
    using Exception::Exception;
};

// Fewer bytes could be written than the caller gave, or they could not be
// put on the disk.
class EWriteError : public Exception {
  public:
    using Exception::Exception;
};

// The sound device or the sound file could not be opened.
class EMediaDeviceError : public Exception {
  public:
    using Exception::Exception;
};
