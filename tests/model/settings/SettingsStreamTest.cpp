// The settings stream "commonData": the exact text of a new project, how damaged or old
// streams read, a full round trip, and the camera look-up with its fallback file.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "common/FakeHost.h"
#include "common/FileBytes.h"
#include "common/LocaleGuard.h"
#include "common/TempFolder.h"
#include "model/camera/CameraBase.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/settings/CommonData.h"
#include "platform/Err.h"

namespace {

// Puts the values into the same frame that WriteXml produces, so a test lists only the elements it
// is about. The frame declares windows-1251, so Cyrillic values must be passed as bytes of that
// code page, not as UTF-8.
std::string Stream(const std::string& values) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n<Xml3Data>\n" + values +
           "</Xml3Data>\n</name>\n";
}

// A camera database holding one camera, and a fallback file naming it, in one folder.
void WriteCameraFiles(const TempFolder& dir, const std::string& fallback) {
    // The camera's marka is the windows-1251 form of the name the tests compare as UTF-8. Its
    // focal length 0.0081 and diagonal 0.0123 differ from the values 0.006 and 0.007 that a read
    // without any camera leaves, so a test can tell where a value came from.
    WriteFileBytes(dir / "fotoBase1.xml",
                   "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<baza>\n<Camera marka=\"\xCC\xE0\xF0\xEA\xE0\">\n"
                   "<model>M1</model>\n<nomer>7</nomer>\n<diag>0.0123</diag>\n<f>0.0081</f>\n<distor>5</distor>\n"
                   "<xf>0.001</xf>\n<yf>0.002</yf>\n<xm>0.003</xm>\n<ym>0.004</ym>\n</Camera>\n</baza>\n");
    // The fallback file is written even when its text is empty, so an empty fallback means a file
    // of zero bytes, not a missing file.
    WriteFileBytes(dir / CommonData::kFallbackCalibrationFile, fallback);
}

}  // namespace

// The comparison covers the order of the elements as well as their values. The locale with a
// decimal comma is set first, so 1.7 or 0.0166 written through the locale would fail here.
TEST(SettingsStream, NewProjectTextIsExact) {
    LocaleGuard locale("ru_RU.UTF-8");
    CommonData data;
    data.marka = "Марка";
    data.model = "M1";
    data.nomer = "7";
    ManagList photos;  // two photographs without a picture: none is stored
    // vidPlan is written twice, once after iRadio3d and once after bLine1Pic. There is no bfmod or
    // fmod, because no focal length was refined, and no vecInfo or multiMo element, because there
    // are no node texts and no plans.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n<Xml3Data>\n"
        "<ManagCount>0</ManagCount>\n<dABi>1.7</dABi>\n<dBCi>1.7</dBCi>\n<dCAi>1.7</dCAi>\n"
        "<b2dPlan>1</b2dPlan>\n<iZnak>2</iZnak>\n<marka>\xCC\xE0\xF0\xEA\xE0</marka>\n<model>M1</model>\n"
        "<nomer>7</nomer>\n<path1></path1>\n<path2></path2>\n<bShowOrient>1</bShowOrient>\n"
        "<bShowNode>1</bShowNode>\n<bShowTsNode>1</bShowTsNode>\n<bShowDimLine>1</bShowDimLine>\n"
        "<bShowText>1</bShowText>\n<bShowLine>1</bShowLine>\n<iPageTab1>0</iPageTab1>\n"
        "<iBaseLine>2</iBaseLine>\n<dxfText>0.3</dxfText>\n<b3dcoord>0</b3dcoord>\n<iRadio3d>1</iRadio3d>\n"
        "<vidPlan>1</vidPlan>\n<rDimLine>252</rDimLine>\n<gDimLine>75</gDimLine>\n<bDimLine>217</bDimLine>\n"
        "<rDimLineP>252</rDimLineP>\n<gDimLineP>75</gDimLineP>\n<bDimLineP>217</bDimLineP>\n"
        "<bCalib>0</bCalib>\n<bLine1Pic>1</bLine1Pic>\n<vidPlan>1</vidPlan>\n<bVert>0</bVert>\n"
        "<nodeSize>1</nodeSize>\n<nodeSizeP>0.01</nodeSizeP>\n<dimFontPlan>0.01</dimFontPlan>\n"
        "<dimFontView>1</dimFontView>\n<dimWid>0.0166</dimWid>\n<progVersion>2</progVersion>\n"
        "<iMultiOrient>1</iMultiOrient>\n<bDeltaNode>0</bDeltaNode>\n<xAngRot>0</xAngRot>\n"
        "<yAngRot>0</yAngRot>\n<zAngRot>0</zAngRot>\n<zMoLeg>0</zMoLeg>\n<iMoType>0</iMoType>\n"
        "<ivtoch>0</ivtoch>\n</Xml3Data>\n</name>\n";
    EXPECT_EQ(data.WriteXml(StoredPhotoSetOf(photos, {})), expected);
}

// Values that are out of range are clamped, not refused: a count of 1e12 becomes the largest int,
// -5 becomes 0, and iMultiOrient stays within 1 to 6. An fmod without bfmod is ignored and reads
// as -1. The new side key wins although the old one follows it in the stream, so the reader does
// not simply take the last value.
TEST(SettingsStream, ReadsOldDamagedAndPartialStreams) {
    const struct {
        const char* why;
        std::string values;
        // The check gets the photograph list too, because the measuring sides are read into it and
        // not into CommonData.
        std::function<void(const CommonData&, const ManagList&)> check;
    } cases[] = {
        {"show flags are forced on", "<bShowNode>0</bShowNode>\n<bShowLine>0</bShowLine>\n",
         [](const CommonData& d, const ManagList&) { EXPECT_TRUE(d.bShowNode && d.bShowLine && d.bShowOrient); }},
        {"old side key", "<dAB>2.5</dAB>\n",
         [](const CommonData&, const ManagList& p) {
             // The old key dAB fills the entered side, and the fitted side starts from the same
             // value.
             EXPECT_EQ(p.enteredSides.AB, 2.5);
             EXPECT_EQ(p.fittedSides.AB, 2.5);
         }},
        {"new side key wins", "<dABi>3</dABi>\n<dAB>2.5</dAB>\n",
         [](const CommonData&, const ManagList& p) { EXPECT_EQ(p.enteredSides.AB, 3.0); }},
        {"fmod without bfmod", "<fmod>0.0052</fmod>\n",
         [](const CommonData& d, const ManagList&) { EXPECT_EQ(d.fmod, -1.0); }},
        {"huge count kept as read", "<ManagCount>2000000000</ManagCount>\n",
         [](const CommonData& d, const ManagList&) { EXPECT_EQ(d.countRead, 2000000000); }},
        {"count beyond int", "<ManagCount>1e12</ManagCount>\n",
         [](const CommonData& d, const ManagList&) { EXPECT_EQ(d.countRead, std::numeric_limits<int>::max()); }},
        {"negative count", "<ManagCount>-5</ManagCount>\n",
         [](const CommonData& d, const ManagList&) { EXPECT_EQ(d.countRead, 0); }},
        {"measuring objects above six", "<iMultiOrient>9</iMultiOrient>\n",
         [](const CommonData& d, const ManagList&) { EXPECT_EQ(d.iMultiOrient, 6); }},
        {"measuring objects below one", "<iMultiOrient>-3</iMultiOrient>\n",
         [](const CommonData& d, const ManagList&) { EXPECT_EQ(d.iMultiOrient, 1); }},
        {"negative ivtoch", "<ivtoch>-4</ivtoch>\n",
         [](const CommonData& d, const ManagList&) { EXPECT_EQ(d.ivtoch, 0u); }},
        {"int truncated toward zero", "<iBaseLine>-2.9</iBaseLine>\n<dimWid>0.5</dimWid>\n",
         [](const CommonData& d, const ManagList&) {
             // Truncation toward zero turns -2.9 into -2, where rounding or a floor would give -3.
             // The fraction of dimWid in the same stream is kept, since it is not an integer
             // setting.
             EXPECT_EQ(d.iBaseLine, -2);
             EXPECT_EQ(d.dimWid, 0.5f);
         }},
        {"placements 1 and 3 of four elements",
         "<multiMo3>\n<initPointx>3</initPointx>\n<initPointy>0</initPointy>\n<rotPointx>0</rotPointx>\n"
         "<rotPointy>0</rotPointy>\n<endPointx>0</endPointx>\n<endPointy>0</endPointy>\n<rotAngle>0.5</rotAngle>\n"
         "</multiMo3>\n"
         "<multiMo1>\n<initPointx>1</initPointx>\n<initPointy>0</initPointy>\n<rotPointx>0</rotPointx>\n"
         "<rotPointy>0</rotPointy>\n<endPointx>0</endPointx>\n<endPointy>0</endPointy>\n<rotAngle>0</rotAngle>\n"
         "</multiMo1>\n"
         "<multiMo7>\n<initPointx>7</initPointx>\n<initPointy>0</initPointy>\n<rotPointx>0</rotPointx>\n"
         "<rotPointy>0</rotPointy>\n<endPointx>0</endPointx>\n<endPointy>0</endPointy>\n<rotAngle>0</rotAngle>\n"
         "</multiMo7>\n"
         "<multiMo2>\n<initPointx>2</initPointx>\n<initPointy>0</initPointy>\n<rotPointx>0</rotPointx>\n"
         "<rotPointy>0</rotPointy>\n<endPointx>0</endPointx>\n<endPointy>0</endPointy>\n</multiMo2>\n",
         [](const CommonData& d, const ManagList&) {
             // Of the four elements two remain: number 7 is dropped, and so is number 2, which has
             // no rotAngle. The stream holds 3 before 1, yet the records come out in the order of
             // their numbers.
             ASSERT_EQ(d.multiObjectRecords.size(), 2u);
             EXPECT_EQ(d.multiObjectRecords[0].number, 1);
             EXPECT_EQ(d.multiObjectRecords[0].initPointx, 1.0);
             EXPECT_EQ(d.multiObjectRecords[1].number, 3);
             EXPECT_EQ(d.multiObjectRecords[1].rotAngle, 0.5);
         }},
        {"node texts and candidates",
         "<vecInfo>\n<str>a &gt; b</str>\n</vecInfo>\n<vecInfo>\n</vecInfo>\n<currVert>\n<value>2</value>\n"
         "</currVert>\n<currVert>\n<value>0</value>\n</currVert>\n",
         [](const CommonData& d, const ManagList&) {
             // The entity &gt; is turned back into its character, and the vecInfo without a str
             // adds no empty text to the list.
             EXPECT_EQ(d.nodeListTexts, std::vector<std::string>{"a > b"});
             // Candidates keep the order of the stream, and a 0 is a value like the others, not a
             // sign of a missing one.
             EXPECT_EQ(d.chosenCandidates, (std::vector<int>{2, 0}));
         }},
    };
    TempFolder dir("zkv-settings");  // no fallback file
    // The host collects messages that would otherwise go to the user. None of these streams may
    // raise one: damaged values are corrected silently.
    FakeHost host;
    for (const auto& c : cases) {
        CommonData data;
        ManagList photos;
        CameraSettings camera;
        // The null camera base means that no camera is looked up, so these cases test the reading
        // of the values alone.
        data.ReadXml(Stream(c.values), photos.enteredSides, photos.fittedSides, camera, nullptr, dir.Path());
        c.check(data, photos);
        EXPECT_TRUE(host.Messages().empty()) << c.why;
    }
}

TEST(SettingsStream, StreamWithoutSettingsChangesNothing) {
    TempFolder dir("zkv-settings");
    CommonData data;
    // A stream with settings forces this flag on, as the table above shows. That it is still false
    // after the read proves that nothing was applied.
    data.bShowNode = false;
    ManagList photos;
    CameraSettings camera;
    EXPECT_FALSE(data.ReadXml("<?xml version=\"1.0\"?>\n<name>\n<other>1</other>\n</name>\n", photos.enteredSides,
                              photos.fittedSides, camera, nullptr, dir.Path())
                     .found);
    EXPECT_FALSE(data.bShowNode);
    // A try block is used because the text of the error matters too, not only its type; reaching
    // the line after the call is itself a failure.
    try {
        data.ReadXml("<name>", photos.enteredSides, photos.fittedSides, camera, nullptr, dir.Path());
        ADD_FAILURE() << "a one-line stream is refused";
    } catch (const Err& e) {
        EXPECT_EQ(e.Message(), "Empty loadList");
    }
}

// The values differ from the defaults where they are meant to prove something; a setting left at
// its default would pass even if the stream had lost it.
TEST(SettingsStream, RoundTripKeepsEverySetting) {
    CommonData out;
    out.marka = "";
    out.path1 = "C:\\снимки\\a.jpg";
    out.iZnak = 1;
    out.vidPlan = 3;
    out.bCalib = true;
    out.nodeSize = 2.25;
    out.dimWid = 0.03f;
    out.zAngRot = 123.5;
    // fmod is only taken back when bfmod is set, so without this line the focal length would read
    // as -1.
    out.bfmod = true;
    out.fmod = 0.0052;
    out.iMoType = 2;
    // The number is above the largest int, 2147483647, so passing it through an int on the way out
    // or in would change it.
    out.ivtoch = 4000000000u;
    out.iMultiOrient = 3;
    // The angle brackets in the second text have to be escaped on writing, or they would be read
    // back as an element.
    out.nodeListTexts = {"первый", "<второй>"};
    ManagList photos;
    photos.enteredSides = {2.0, 3.0, 4.0};
    // Plans placed out of their number order each keep their own placement.
    ManagPlan plan3(3), plan2(2);
    // Each plan has coordinates of its own, 30 and 31 against 20 and 21, so a placement stored
    // under the wrong number would show.
    plan3.initPoint = {30, 31};
    plan3.rotAngle = 0.3;
    plan2.initPoint = {20, 21};
    plan2.rotAngle = 0.2;
    // The plans are handed over as 3, then 2; the records read back below are in the order 2, 3,
    // each with its own point and angle.
    const std::string text = out.WriteXml(StoredPhotoSetOf(photos, {&plan3, &plan2}));

    TempFolder dir("zkv-settings");
    CommonData in;
    ManagList read;
    CameraSettings camera;
    in.ReadXml(text, read.enteredSides, read.fittedSides, camera, nullptr, dir.Path());
    EXPECT_EQ(in.path1, out.path1);
    EXPECT_EQ(in.iZnak, 1);
    EXPECT_EQ(in.vidPlan, 3);
    EXPECT_TRUE(in.bCalib);
    EXPECT_EQ(in.nodeSize, 2.25);
    EXPECT_EQ(in.dimWid, 0.03f);
    EXPECT_EQ(in.zAngRot, 123.5);
    EXPECT_TRUE(in.bfmod);
    EXPECT_EQ(in.fmod, 0.0052);
    EXPECT_EQ(in.iMoType, 2);
    EXPECT_EQ(in.ivtoch, 4000000000u);
    EXPECT_EQ(in.iMultiOrient, 3);
    EXPECT_EQ(in.nodeListTexts, out.nodeListTexts);
    // The version comes from the progVersion element that WriteXml adds; without that element it
    // would stay at -1.
    EXPECT_EQ(in.versionRead, 2);
    EXPECT_EQ(in.countRead, 0) << "no photograph holds a picture";
    EXPECT_EQ(read.enteredSides, photos.enteredSides);
    // The stream holds only the entered sides, so reading has to set the fitted sides from them.
    EXPECT_EQ(read.fittedSides, photos.enteredSides);
    ASSERT_EQ(in.multiObjectRecords.size(), 2u);
    EXPECT_EQ(in.multiObjectRecords[0].number, 2);
    EXPECT_EQ(in.multiObjectRecords[0].initPointx, 20.0);
    EXPECT_EQ(in.multiObjectRecords[0].rotAngle, 0.2);
    EXPECT_EQ(in.multiObjectRecords[1].number, 3);
    EXPECT_EQ(in.multiObjectRecords[1].initPointy, 31.0);
}

// Every stored value away from its default, the focal length and two placements
// included: the text is exact, and a project read from it writes it again unchanged.
TEST(SettingsStream, FullTextIsExactAndReadsBackToTheSameText) {
    // Numbers such as 0.25 and 123.5 must have a decimal point in the text and be read back whole,
    // although this locale uses a comma.
    LocaleGuard locale("ru_RU.UTF-8");
    CommonData out;
    out.b2dPlan = false;
    out.iZnak = 3;
    out.marka = "Марка";
    out.model = "M1";
    out.nomer = "7";
    out.path1 = "a.jpg";
    out.path2 = "b.jpg";
    out.iPageTab1 = 2;
    out.iBaseLine = 1;
    out.dxfText = 0.25;
    out.b3dcoord = true;
    out.iRadio3d = 3;
    out.vidPlan = 3;
    // The six colour parts are all different, so a channel swapped with another, or a view colour
    // with a plan colour, changes the text.
    out.rDimLine = 1, out.gDimLine = 2, out.bDimLine = 3;
    out.rDimLineP = 4, out.gDimLineP = 5, out.bDimLineP = 6;
    out.bCalib = true;
    out.bLine1Pic = false;
    out.bVert = true;
    out.nodeSize = 2.5;
    out.nodeSizeP = 0.125;
    out.dimFontPlan = 0.02;
    out.dimFontView = 1.5;
    out.dimWid = 0.03f;
    out.iMultiOrient = 3;
    out.bDeltaNode = true;
    out.xAngRot = 0.1, out.yAngRot = -0.2, out.zAngRot = 123.5, out.zMoLeg = 1.25;
    // This adds two lines to the text, bfmod and fmod, between zMoLeg and iMoType; a new project
    // has neither.
    out.bfmod = true;
    out.fmod = 0.0052;
    out.iMoType = 2;
    out.ivtoch = 4000000000u;
    out.nodeListTexts = {"первый"};
    ManagList photos;
    photos.enteredSides = {2.0, 3.5, 4.0};
    // Start, rotation and end points use the numbers 20 to 25 once each, so a coordinate written
    // under another name cannot go unnoticed.
    ManagPlan plan2(2);
    plan2.initPoint = {20, 21};
    plan2.rotPoint = {22, 23};
    plan2.endPoint = {24, 25};
    plan2.rotAngle = 0.2;
    // The show flags stay at 1, since reading forces bShowNode and bShowLine on: a stored 0 would
    // come back as 1 and the second text would differ. The node text and marka appear as
    // windows-1251 bytes, although the settings hold them in UTF-8.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n<Xml3Data>\n"
        "<ManagCount>0</ManagCount>\n<dABi>2</dABi>\n<dBCi>3.5</dBCi>\n<dCAi>4</dCAi>\n"
        "<b2dPlan>0</b2dPlan>\n<iZnak>3</iZnak>\n<marka>\xCC\xE0\xF0\xEA\xE0</marka>\n<model>M1</model>\n"
        "<nomer>7</nomer>\n<path1>a.jpg</path1>\n<path2>b.jpg</path2>\n<bShowOrient>1</bShowOrient>\n"
        "<bShowNode>1</bShowNode>\n<bShowTsNode>1</bShowTsNode>\n<bShowDimLine>1</bShowDimLine>\n"
        "<bShowText>1</bShowText>\n<bShowLine>1</bShowLine>\n<iPageTab1>2</iPageTab1>\n"
        "<iBaseLine>1</iBaseLine>\n<dxfText>0.25</dxfText>\n<b3dcoord>1</b3dcoord>\n<iRadio3d>3</iRadio3d>\n"
        "<vidPlan>3</vidPlan>\n<rDimLine>1</rDimLine>\n<gDimLine>2</gDimLine>\n<bDimLine>3</bDimLine>\n"
        "<rDimLineP>4</rDimLineP>\n<gDimLineP>5</gDimLineP>\n<bDimLineP>6</bDimLineP>\n"
        "<bCalib>1</bCalib>\n<bLine1Pic>0</bLine1Pic>\n<vidPlan>3</vidPlan>\n<bVert>1</bVert>\n"
        "<nodeSize>2.5</nodeSize>\n<nodeSizeP>0.125</nodeSizeP>\n<dimFontPlan>0.02</dimFontPlan>\n"
        "<dimFontView>1.5</dimFontView>\n<dimWid>0.03</dimWid>\n<progVersion>2</progVersion>\n"
        "<iMultiOrient>3</iMultiOrient>\n<bDeltaNode>1</bDeltaNode>\n<xAngRot>0.1</xAngRot>\n"
        "<yAngRot>-0.2</yAngRot>\n<zAngRot>123.5</zAngRot>\n<zMoLeg>1.25</zMoLeg>\n<bfmod>1</bfmod>\n"
        "<fmod>0.0052</fmod>\n<iMoType>2</iMoType>\n<ivtoch>4000000000</ivtoch>\n"
        "<vecInfo>\n<str>\xEF\xE5\xF0\xE2\xFB\xE9</str>\n</vecInfo>\n"
        "<multiMo2>\n<initPointx>20</initPointx>\n<initPointy>21</initPointy>\n<rotPointx>22</rotPointx>\n"
        "<rotPointy>23</rotPointy>\n<endPointx>24</endPointx>\n<endPointy>25</endPointy>\n"
        "<rotAngle>0.2</rotAngle>\n</multiMo2>\n</Xml3Data>\n</name>\n";
    const std::string text = out.WriteXml(StoredPhotoSetOf(photos, {&plan2}));
    EXPECT_EQ(text, expected);

    TempFolder dir("zkv-settings");
    CommonData in;
    ManagList read;
    CameraSettings camera;
    in.ReadXml(text, read.enteredSides, read.fittedSides, camera, nullptr, dir.Path());
    // WriteXml takes placements from the plans it is given, not from multiObjectRecords. The
    // record therefore has to be copied into a plan before the second write, or the multiMo2
    // element would be absent.
    ManagPlan placed(2);
    ASSERT_EQ(in.multiObjectRecords.size(), 1u);
    const MultiObjectRecord& rec = in.multiObjectRecords.front();
    placed.initPoint = {rec.initPointx, rec.initPointy};
    placed.rotPoint = {rec.rotPointx, rec.rotPointy};
    placed.endPoint = {rec.endPointx, rec.endPointy};
    placed.rotAngle = rec.rotAngle;
    // Comparing with the expected text, not just with the first output, proves that the settings,
    // the sides and the placement all survived the read.
    EXPECT_EQ(in.WriteXml(StoredPhotoSetOf(read, {&placed})), expected);
}

// A camera named in the settings is looked up in the base. When they name none, the fallback file
// supplies a name, and that one is looked up in turn.
TEST(SettingsStream, CameraComesFromTheBaseAfterTheFallbackFile) {
    // The focus and diagonal given here differ from the base's. The case expects 0.0081 and
    // 0.0123, so for a camera found in the base, the base's values replace those of the file.
    const std::string fallbackNamingTheCamera =
        "<?xml version=\"1.0\"?>\n<PhotoCamera>\n<Calib>\n<marka>\xCC\xE0\xF0\xEA\xE0</marka>\n<model>M1</model>\n"
        "<nomer>7</nomer>\n<focus>0.5</focus>\n<diag>0.9</diag>\n</Calib>\n</PhotoCamera>\n";
    // No camera of the base matches and there is no diag element, so the focus 0.5 stays in use
    // while the base focus and diagonal keep 0.006 and 0.007.
    const std::string fallbackOtherCamera =
        "<?xml version=\"1.0\"?>\n<PhotoCamera>\n<Calib>\n<marka>X</marka>\n<model>Y</model>\n<nomer>1</nomer>\n"
        "<focus>0.5</focus>\n</Calib>\n</PhotoCamera>\n";
    const struct {
        const char* why;
        std::string fallback;
        std::string values;
        // focus is the length in use and baseFocus the one from the base. They part when bfmod is
        // set: the refined 0.0052 is used, and 0.0081 is still kept beside it.
        double focus, baseFocus, diag;
        std::string marka;
        bool message;
    } cases[] = {
        {"named camera found", "", "<marka>\xCC\xE0\xF0\xEA\xE0</marka>\n<model>M1</model>\n<nomer>7</nomer>\n",
         0.0081, 0.0081, 0.0123, "Марка", false},
        {"focus refined by hand", "",
         "<marka>\xCC\xE0\xF0\xEA\xE0</marka>\n<model>M1</model>\n<nomer>7</nomer>\n<bfmod>1</bfmod>\n"
         "<fmod>0.0052</fmod>\n",
         0.0052, 0.0081, 0.0123, "Марка", false},
        {"fallback names a camera of the base", fallbackNamingTheCamera, "", 0.0081, 0.0081, 0.0123, "Марка", false},
        {"fallback names an unknown camera", fallbackOtherCamera, "", 0.5, 0.006, 0.007, "X", true},
        {"no camera and an empty fallback file", "", "", 0.006, 0.006, 0.007, "", false},
        {"no camera and a one-line fallback file", "<PhotoCamera>", "", 0.006, 0.006, 0.007, "", false},
    };
    for (const auto& c : cases) {
        TempFolder dir("zkv-settings");
        WriteCameraFiles(dir, c.fallback);
        // The files have to be written before this line, since the base is expected to be loaded
        // as soon as it is constructed.
        CameraBase base(dir.Path());
        ASSERT_TRUE(base.IsLoaded());
        FakeHost host;
        CommonData data;
        ManagList photos;
        CameraSettings camera;
        data.ReadXml(Stream(c.values), photos.enteredSides, photos.fittedSides, camera, &base, dir.Path());
        EXPECT_EQ(camera.focus, c.focus) << c.why;
        EXPECT_EQ(camera.baseFocus, c.baseFocus) << c.why;
        EXPECT_EQ(camera.diag, c.diag) << c.why;
        EXPECT_EQ(data.marka, c.marka) << c.why;
        // The message appears only when a camera was named but not found. An empty or one-line
        // fallback file is passed over without a message or an exception, unlike a one-line
        // settings stream, which is refused.
        EXPECT_EQ(host.Messages(), c.message ? std::vector<std::string>{CommonData::kCameraNotFound}
                                             : std::vector<std::string>{})
            << c.why;
    }
}

// What a stream says of its file's photographs, read without applying anything.
TEST(SettingsStream, SummaryTellsTheCountAndWhetherTheSettingsAreThere) {
    using Count = SettingsSummary::Count;
    // The summary is stricter than ReadXml: it calls -5 and 1e12 unusable, where ReadXml clamps
    // them to 0 and to the largest int. A missing count is told apart from a bad one, and in both
    // cases the value is 0, so the value means something only when the count is usable.
    const struct {
        std::string text;
        bool found;
        Count count;
        int value;
        int version;
    } cases[] = {
        {Stream("<ManagCount>3</ManagCount>\n<progVersion>2</progVersion>\n"), true, Count::Usable, 3, 2},
        {Stream("<ManagCount>0</ManagCount>\n"), true, Count::Usable, 0, -1},
        {Stream("<iZnak>2</iZnak>\n"), true, Count::Absent, 0, -1},
        {Stream("<ManagCount>nan</ManagCount>\n"), true, Count::Unusable, 0, -1},
        {Stream("<ManagCount>-5</ManagCount>\n"), true, Count::Unusable, 0, -1},
        {Stream("<ManagCount>1e12</ManagCount>\n"), true, Count::Unusable, 0, -1},
        {Stream("<ManagCount></ManagCount>\n"), true, Count::Unusable, 0, -1},
        // Not a child of the root: a comment line before it, or nested in another element.
        {"<?xml version=\"1.0\"?>\n<!-- c -->\n<name>\n<Xml3Data>\n<ManagCount>3</ManagCount>\n</Xml3Data>\n</name>\n",
         false, Count::Absent, 0, -1},
        {"<?xml version=\"1.0\"?>\n<name>\n<inner>\n<Xml3Data>\n<ManagCount>3</ManagCount>\n</Xml3Data>\n</inner>\n"
         "</name>\n",
         false, Count::Absent, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SettingsSummary s = SummarizeSettings(c.text);
        EXPECT_EQ(s.found, c.found);
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(s.countValue, c.value);
        EXPECT_EQ(s.version, c.version);
    }
    // A one-line stream is refused with an exception, as in ReadXml, and not reported as settings
    // that were not found.
    EXPECT_THROW(SummarizeSettings("<name>"), Err);
}
