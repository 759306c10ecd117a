// CommonData: the project object embedded in the main frame: every setting stored in the
// project, the camera, the notes, the file path and the values the tool dialogs remember.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "geometry/MeasuringSides.h"
#include "model/settings/SettingsSummary.h"
#include "model/settings/VerticalSolutionRecord.h"

class CameraBase;

// The camera values every photograph shares, as the settings stream and the fallback
// calibration file set them; the orientation controller takes them over after an open.
struct CameraSettings {
    double focus = 0.006;
    double baseFocus = 0.006;
    double diag = 0.007;
    double xf = 0.0, yf = 0.0;
    double xm = 0.0, ym = 0.0;
    double distor = 4000.0;
};

// The placement of one plan on the general plan, as stored in a "multiMo" element.
struct MultiObjectRecord {
    int number = 0;  // the measuring object, from the element's name
    double initPointx = 0.0, initPointy = 0.0;
    double rotPointx = 0.0, rotPointy = 0.0;
    double endPointx = 0.0, endPointy = 0.0;
    double rotAngle = 0.0;
};

// What the settings stream stores beside the settings: of the photo set, and where the
// plans put on the general plan stand.
struct StoredPhotoSet {
    unsigned photoCount = 0;             // the photographs the file stores: those holding a picture
    MeasuringSides enteredSides;
    std::vector<int> chosenCandidates;   // one per photograph stored, as its reader hands them out
    std::vector<MultiObjectRecord> placements;  // the plans on the general plan, in its order
};

class CommonData {
public:
    // Every field starts at its default.
    CommonData() = default;

    // Every field with a default gets it back; strings, lists and the path stay.
    void SetDefaults();
    // Empty project. The fitted sides of the photo set become its entered sides; the
    // entered sides themselves are kept, so a new project measures with the last ones.
    void Reset(MeasuringSides& fittedSides, const MeasuringSides& enteredSides);

    std::string GetFilePath() const { return filePath; }
    // True when the path equals one of the loaded files byte for byte (case matters).
    bool IsLoaded(const std::string& path) const;
    // The plan node size from side AB, once per reset (an open sets the flag instead).
    void DefaultNodeSize(const MeasuringSides& enteredSides);

    // --- the settings stream "commonData" ---
    // The stream's text. "ManagCount" is the set's photograph count (StoredPhotoSetOf
    // makes the set's values). The chosen candidates are taken from the set first. Each
    // placement is written under its own plan number (only while iMultiOrient is 2 or more).
    std::string WriteXml(const StoredPhotoSet& set);
    // Applies a stream's text: the keys present replace their fields (counts and indices
    // clamped to their ranges) and the photo set's sides, the six show flags become true,
    // and the camera is looked up in `base` (null: no look-up), after the fallback file of
    // `dataFolder` when the project names none. Returns what the stream says of its file;
    // nothing is applied when it holds no "Xml3Data". Throws Err "Empty loadList" for a
    // text of fewer than two lines.
    SettingsSummary ReadXml(const std::string& text, MeasuringSides& enteredSides, MeasuringSides& fittedSides,
                            CameraSettings& camera, const CameraBase* base, const std::filesystem::path& dataFolder);
    // Reads the first "Calib" of dataFolder / "PhotoCamera.xml" into the camera texts and
    // values. False, with nothing changed, when the file cannot be opened or is broken.
    bool FindCalibration(const std::filesystem::path& dataFolder, CameraSettings& camera);
    static constexpr const char* kCameraNotFound = "Фотоаппарат с данными параметрами в базе не обнаружен.";
    static constexpr const char* kFallbackCalibrationFile = "PhotoCamera.xml";

    // What the property fields let the user set. A stored value outside is refused on
    // reading too: it is named and its default stands.
    static constexpr int kMinDecimals = 1, kMaxDecimals = 3;
    static bool DecimalsAccepted(double v) { return v >= kMinDecimals && v <= kMaxDecimals; }
    // Marker and font sizes and the DXF text height: a size of 0 draws nothing, a negative
    // one draws upside down.
    static bool SizeAccepted(double v) { return v > 0.0; }
    static bool PlanTurnAccepted(double v) { return v >= 0.0 && v <= 360.0; }
    // The height display's view: first photograph, second photograph, plan.
    static bool HeightViewAccepted(double v) { return v >= 1.0 && v <= 3.0; }

    // --- stored settings ("commonData" stream) and the project's camera ---
    int iZnak = 2;  // decimals of the values shown
    std::string marka, model, nomer;
    std::string path1, path2;
    std::string notes;
    float markerRadius = 200.0f;
    float markerAspect = 1.0f;
    bool b2dPlan = true;
    bool bShowOrient = true;
    bool bShowNode = true;
    bool bShowDimLine = true;
    bool bShowTsNode = true;
    bool bShowText = true;
    bool bShowLine = true;
    bool b3dcoord = false;
    bool bDeltaNode = false;
    int vidPlan = 1;
    int iPageTab1 = 0;
    int iRadio3d = 1;
    std::vector<std::string> nodeListTexts;
    std::vector<int> chosenCandidates;
    int iBaseLine = 2;

    // --- remembered values of the drawing dialogs ---
    int lineR = 0, lineG = 0, lineB = 0;
    double lineStripWidth = 0.1;
    int splineR = 0, splineG = 0, splineB = 0;
    bool printLeft = true, printRight = true, printPlan = true;
    bool printColor = false;
    int textAnchor = 1;
    bool bTextLeader = false;
    int textSize = 16;
    int rText = 0, gText = 0, bText = 0;
    double dxfText = 0.3;
    bool nodeDlgCheck = false;
    int rDimLine = 252, gDimLine = 75, bDimLine = 217;
    int rDimLineP = 252, gDimLineP = 75, bDimLineP = 217;
    int rectR = 0, rectG = 0, rectB = 0;
    bool bCalib = false;
    bool bLine1Pic = true;
    int lineToolKind = 4;
    double lineWidth = 0.02;
    double hideLineLength = 30.0;
    double filletValue = 1.0;
    int parallValue = 0;
    int splineDlgValue = 0;
    int countRead = -1;
    bool bVert = false;
    double scaleFactor = 1.0;
    double dimFontPlan = 0.01;
    double dimFontView = 1.0;
    float dimWid = 0.0166f;
    // Placing fragments: one click places an unturned fragment; + and - scale the length
    // (X) and the width (Y).
    bool bFragNoRotate = false, bFragScale = false, bFragScaleX = true, bFragScaleY = true;
    // Fragment sizes are multiplied and plan dimensions divided by it; nothing changes it
    // and it is not stored.
    double planScale = 1.0;
    double nodeSize = 1.0;
    double nodeSizeP = 0.01;
    int versionRead = -1;
    int splineSetting = 1;
    int iMultiOrient = 1;
    double xAngRot = 0.0, yAngRot = 0.0;  // radians
    double zAngRot = 0.0;                 // degrees in [0, 360)
    double zMoLeg = 0.0;
    int carSelect1 = 0, carSelect2 = 0, carSelect3 = 0;
    bool carSizesKept = false;
    double carSizes[6] = {0, 0, 0, 0, 0, 0};  // read only while carSizesKept is set
    bool bfmod = false;   // the user set the focal length, fmod (m), over the camera's
    double fmod = -1.0;
    int iMoType = 0;      // the measuring triangle: 0 equilateral, 1 right-angled, 2 any
    std::vector<VerticalSolutionRecord> verticalPairs;  // not stored
    unsigned ivtoch = 0;  // the vertical-case solution applied, an index into verticalPairs
    std::vector<MultiObjectRecord> multiObjectRecords;

    // --- the project file ---
    std::string filePath;            // empty: the project has no file yet
    std::string lastPhotoPath;       // the last photograph file loaded; file dialogs start there
    bool defaultNodeSizeDone = false;
    // The open of `filePath` named something it could not read, and the file was not
    // written since: a save over it would store less than the file holds.
    bool openedPartly = false;
    std::vector<std::string> loadedFiles;

private:
    // After the settings are read: the fallback calibration when the project names no
    // camera, then the named camera's values from `base` (a message when it holds none).
    void TakeProjectCamera(const CameraBase* base, const std::filesystem::path& dataFolder, CameraSettings& camera);
};
