#pragma once
// The program's own texts: messages the 201-line language tables have no
// line for (folders that cannot be prepared, files that cannot be read or
// written, a lost camera). One small table in the three languages, UTF-8,
// with "%1", "%2" where the caller puts a name or a reason.

#include <string>
#include <string_view>

#include "core/base/status.h"

namespace orvanto::lang {

enum class ProgramText {
  kProgramFolderUnusable,  // %1 folder, %2 reason
  kSetUnreadable,          // %1 reason
  kSetKeptUnreadable,      // %1 file
  kLanguageFileUnusable,   // %1 reason
  kSetNotSaved,            // %1 reason
  kPictureNotWritten,      // %1 file, %2 reason
  kRepeatTooLarge,         // %1 copies asked for, %2 largest number of copies
  kPicturesSkipped,        // %1 number of pictures that could not be read
  kLineFileUnreadable,     // %1 file, %2 reason
  kLineFileNotSaved,       // %1 file, %2 reason
  // Why a camera cannot be used: a sentence for messages (%1 the camera,
  // %2 the detail) and a short text that fits a pane's error status.
  kCameraBusy,  // %1
  kCameraBusyShort,
  kCameraNoPermission,  // %1
  kCameraNoPermissionShort,
  kCameraNoBandwidth,  // %1
  kCameraNoBandwidthShort,
  kCameraNoFormat,  // %1, %2 the size
  kCameraNoFormatShort,
  kCameraLost,  // %1
  kCameraLostShort,
  kCameraStalled,  // %1
  kCameraStalledShort,
  kCameraNotAnswering,  // %1
  kCameraNotAnsweringShort,
  kCameraNotStarted,  // %1, %2 the reason
  kCameraNotStartedShort,
  kCameraGone,  // %1: a command on a camera that was pulled out
  // The results of inspecting panes: menu items, the Results window, and
  // what the log and the broker say.
  kResultsItem,
  kResetCountersItem,
  kResultsCaption,
  kPaneHeading,  // %1 pane number
  kPassesLabel,
  kOkLabel,
  kNgLabel,
  kNgRateLabel,
  kNgEventsLabel,
  kMedianPassLabel,
  kWorstPassLabel,
  kSinceLastNgLabel,
  kTrendTitle,
  kLatestNgPictures,
  kLogStopped,     // %1 reason
  kJournalFailed,  // %1 reason
  kBrokerDown,     // %1 broker, %2 reason
  kBrokerUp,       // %1 broker
  // Short forms of the above for a pane's narrow error status (the whole
  // sentence goes to its tool tip).
  kRepeatTooLargeShort,
  kLogStoppedShort,
  kJournalFailedShort,
  kBrokerDownShort,
  kBrokerUpShort,
};

// The text in language n (1 Traditional Chinese, 2 Simplified Chinese, 3
// English; other numbers give English).
std::string_view ProgramTextOf(ProgramText text, int language);

// The texts that say why a camera cannot be used, by the status of the
// failed step (any other code: kCameraNotStarted).
struct CameraFaultTexts {
  ProgramText message;
  ProgramText status;
};
CameraFaultTexts CameraFaultTextsOf(StatusCode code);
// The sentence for the camera `name` that failed with `why`, in language n
// (the size or the reason filled in where the sentence has room for it).
std::string CameraFaultMessage(const Status& why, std::string_view name, int language);

}  // namespace orvanto::lang
