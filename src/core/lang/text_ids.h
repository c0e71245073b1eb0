#pragma once
// Names of the lines of the language tables that the program shows: text N
// is line N of the active table. The comment gives the English line.

namespace orvanto::lang::text {

// Shape menu.
inline constexpr int kColorChange = 4;       // "Color Change (&C)"
inline constexpr int kObjectSetup = 5;       // "Object Setup"
inline constexpr int kInspectSetupItem = 6;  // "Inspect Setup (&I)"
inline constexpr int kDelete = 7;            // "Delete (&D)"

// Pane menu.
inline constexpr int kTraditionalChinese = 8;  // " Traditional Chinese (&T)"
inline constexpr int kSimplifiedChinese = 9;   // " Simplified Chinese (&S)"
inline constexpr int kEnglish = 10;            // " English (&E)"
inline constexpr int kSaveLines = 11;          // "Save Lines (&N)"
inline constexpr int kOptions = 13;            // "Options (&O)"
inline constexpr int kCcdFilter = 14;          // "CCD Filter (&F)"
inline constexpr int kCcdResolution = 15;      // "CCD Resolution (&R)"
inline constexpr int kOrientationSetup = 16;   // "Orientation Setup (&O)"
inline constexpr int kLineColor = 17;          // "Line Color (&C)"
inline constexpr int kForceStretch = 18;       // "Force Stretch (&S)"
inline constexpr int kNoneStretch = 19;        // "None Stretch (&S)"
inline constexpr int kLanguage = 20;           // "Language (&L)"
inline constexpr int kClearAllLines = 22;      // "Clear All Lines (&C)"
inline constexpr int kSaveProject = 23;        // "Save Project (&S)"
inline constexpr int kSnapPicture = 24;        // "Snap Picture (&P)"
inline constexpr int kExit = 25;               // "Exit (&X)"
inline constexpr int kEnableMirror = 26;       // "Enable Mirror (&M)"
inline constexpr int kDisableMirror = 27;      // "Disable Mirror (&M)"
inline constexpr int kEnableFlip = 28;         // "Enable Flip (&I)"
inline constexpr int kDisableFlip = 29;        // "Disable Flip (&I)"
inline constexpr int kFunctionPanel = 30;      // " Function Panel"

// Cameras and start-up.
inline constexpr int kNoCameraDevice = 33;       // "No camera device detected , please insert ..."
inline constexpr int kNoAcceptedCamera = 34;     // "No camera device detected !"
inline constexpr int kCcd1InitialSucceed = 35;   // "Ccd1 initial succeed"
inline constexpr int kCcd12InitialSucceed = 36;  // "Ccd1&2 initial succeed"
inline constexpr int kResolutionInfo = 37;       // "Resolution :"
inline constexpr int kClearAllQuestion = 39;     // "Clear all lines ?"
inline constexpr int kReadConfigurationError = 41;  // "Read camera configuration error!"
inline constexpr int kReadPinError = 42;            // "Read camera pin settings error!"
inline constexpr int kMasterCameraNone = 45;        // "Master camera device none selected"
inline constexpr int kSlaveCameraNone = 46;         // "Slave camera device none selected"
inline constexpr int kCameraNotFound = 47;          // "Camera not founded!"
inline constexpr int kConnectCameraError = 48;      // "Connect camera error!"
inline constexpr int kDate = 49;                    // " Date : "
inline constexpr int kVersionInfo = 50;             // "Version Info (&V)"
inline constexpr int kSaveAndExitQuestion = 51;     // "Setting changed, save and exit setup ?"
inline constexpr int kUnsupportedResolution = 55;   // "None support resolution! Load default?"

// Inspection and file source.
inline constexpr int kInspect = 56;            // "Inspect (&I)"
inline constexpr int kEnableFileSource = 57;   // "Enable File Source (&S)"
inline constexpr int kDisableFileSource = 58;  // "Disable File Source (&S)"
inline constexpr int kStartInspect = 59;       // "Start Inspect (&I)"
inline constexpr int kCloseInspect = 60;       // "Close Inspect (&I)"

// Window captions.
inline constexpr int kChangeViewPosition = 61;     // " Change view postion"
inline constexpr int kErrorClassType = 62;         // "Error class type"
inline constexpr int kWarning = 40;                // "Warning !"
inline constexpr int kLineColorCaption = 64;       // " LineColor"
inline constexpr int kLineColorInUse = 65;         // "LineColor in used"
inline constexpr int kOptionLineColor = 66;        // "Option LineColor..."
inline constexpr int kInspectSetupCaption = 68;    // " Inspect Setup"
inline constexpr int kApply = 92;                  // "Apply"
inline constexpr int kInspectWizard = 96;          // " Inspect Wizard"
inline constexpr int kRepeatPatternCaption = 144;  // "Repeat Pattern"
inline constexpr int kXInterval = 145;             // "X Interval:"
inline constexpr int kYInterval = 146;             // "Y Interval:"
inline constexpr int kRepeatPattern = 147;         // "Repeat Pattern (&R)"
inline constexpr int kRepeatCount = 148;           // "Repeat Count"
inline constexpr int kXRepeat = 157;               // "X repeat:"
inline constexpr int kYRepeat = 158;               // "Y repeat:"

// Coordinates.
inline constexpr int kPixelUnit = 162;         // "pixel" (then "inch", "mm")
inline constexpr int kCoordinateSystem = 167;  // "Coordinate System (&O)"
inline constexpr int kPixelSystem = 168;       // "Pixel System (&P)"
inline constexpr int kImperialSystem = 169;    // "Imperial System (&I)"
inline constexpr int kMetricSystem = 170;      // "Metric System (&M)"

// Information overlay.
inline constexpr int kNoMark = 171;       // ""
inline constexpr int kStretchMark = 172;  // "[Stretch]"
inline constexpr int kFlipMark = 173;     // "[Flip]"
inline constexpr int kMirrorMark = 174;   // "[Mirror]"
inline constexpr int kFrameRate = 175;    // "Frame Rate :"
inline constexpr int kInformation = 176;  // "Infomation :"
inline constexpr int kResolution = 177;   // "Resolution :"
inline constexpr int kOrientation = 178;  // "Orientation :"
inline constexpr int kMonoMark = 179;     // "[Mono]"
inline constexpr int kRgbMark = 180;      // "[RGB]"

// View modes and sets.
inline constexpr int kExpandMode = 182;          // "Expand Mode (&E)"
inline constexpr int kCameraSwitch = 183;        // "Camera Switch (&S)"
inline constexpr int kSaveNewProject = 185;      // "Save New...(&N)"
inline constexpr int kNewProjectPrompt = 186;    // "Please input new project name.$n..."
inline constexpr int kSelectProject = 187;       // "Select a project..."
inline constexpr int kProjectList = 188;         // "//Project List"
inline constexpr int kDefaultProject = 189;      // "Default Project"
inline constexpr int kOk = 190;                  // "OK"
inline constexpr int kDeleteSet = 191;           // "Delete"
inline constexpr int kCancel = 192;              // "Cancel"
inline constexpr int kLoadProject = 193;         // "Load Project (&L)"
inline constexpr int kProjectInfo = 194;         // "Project Info (&U)"
inline constexpr int kDefault = 195;             // "Default"
inline constexpr int kIsInUse = 196;             // "is in used."
inline constexpr int kInvalidProjectName = 197;  // "Invalid project name!"

}  // namespace orvanto::lang::text
