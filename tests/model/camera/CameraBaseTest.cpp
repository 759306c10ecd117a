/*
 * Writes small camera databases to a temporary folder and checks what CameraBase lists and finds
 * in them. Camera builds the text of one element, and Base wraps the elements and stores the file,
 * which has to exist before a CameraBase is made from its folder. The lookups return their results
 * through reference arguments, so the tests give these telling start values to see what a call
 * wrote and what it left alone. The last test reads the shipped database instead and checks that
 * its numbers are plausible.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/TempFolder.h"
#include "model/camera/CameraBase.h"
#include "platform/text/Codepage.h"

namespace {

// One camera element in the database's line form.
std::string Camera(const std::string& make, const std::string& model, const std::string& number,
                   const std::string& extra = "", bool withF = true) {
    std::string s = "<Camera marka=\"" + make + "\">\n";
    // An empty model or number leaves the whole element out instead of writing an empty one; this
    // is how the tests get incomplete cameras.
    if (!model.empty()) s += "<model>" + model + "</model>\n";
    if (!number.empty()) s += "<nomer>" + number + "</nomer>\n";
    s += "<diag>0.0077</diag>\n";
    // Without f the camera has six of the seven numbers that a lookup needs.
    if (withF) s += "<f>0.0062</f>\n";
    s += "<distor>120</distor>\n<xf>0.0001</xf>\n<yf>-0.0001</yf>\n<xm>0.0002</xm>\n<ym>-0.0002</ym>\n";
    return s + extra + "</Camera>\n";
}

// A database folder holding the given cameras (UTF-8 here, cp1251 on disk).
class Base {
public:
    // With raw the text is stored without the XML header and the baza element, so an empty string
    // gives a file of zero bytes.
    explicit Base(const std::string& cameras, bool raw = false) {
        const std::string text =
            raw ? cameras : "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<baza>\n" + cameras + "</baza>\n";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk when the constructor returns. Converting the text makes its bytes agree with the
        // encoding named in the header.
        std::ofstream(folder_ / CameraBase::kFileName, std::ios::binary) << Utf8ToCp1251(text);
    }
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    TempFolder folder_{"camerabase"};
};

using Texts = std::vector<std::string>;

TEST(CameraBase, ListsSortByWindows1251BytesEachOnce) {
    // Beta B2 7 is given twice, two Beta cameras lack a number or a model, and Other is no camera
    // element. The replace turns the opening tag of the last one into PhotoCamera; its make is
    // missing from the expected list, so a tag that merely contains the word Camera does not
    // count.
    const Base base(Camera("Beta", "B2", "7") + Camera("Alpha", "A9", "1") + Camera("alpha", "a", "1") +
                    Camera("Альфа", "Я", "1") + Camera("Ёлка", "1", "1") + Camera("№5", "x", "1") +
                    Camera("Beta", "B10", "3") + Camera("Beta", "B2", "10") + Camera("Beta", "B2", "7") +
                    Camera("Beta", "B1", "") + Camera("Beta", "", "5") + "<Other marka=\"Zeta\">\n</Other>\n" +
                    Camera("PhotoCameraX", "q", "1").replace(1, 6, "PhotoCamera"));
    const CameraBase cameras(base.Folder());
    ASSERT_TRUE(cameras.IsLoaded());
    // Upper-case Latin before lower case; in windows-1251 "Ё" (0xA8) and "№" (0xB9)
    // come before "А" (0xC0).
    EXPECT_EQ(cameras.GetMakes(), (Texts{"Alpha", "Beta", "alpha", "Ёлка", "№5", "Альфа"}));
    // B1 is listed although it has no number, while the camera without a model adds no entry. The
    // order is by text, so B10 comes before B2.
    EXPECT_EQ(cameras.GetModels("Beta"), (Texts{"B1", "B10", "B2"}));
    // Numbers are compared as text too, which puts 10 before 7, and the repeated 7 appears once.
    EXPECT_EQ(cameras.GetNumbers("Beta", "B2"), (Texts{"10", "7"}));
    EXPECT_TRUE(cameras.GetNumbers("Beta", "B1").empty());
    // Makes must match in case: Beta has models, beta has none.
    EXPECT_TRUE(cameras.GetModels("beta").empty());
}

TEST(CameraBase, FindCameraNeedsAllSevenNumbersAndTakesTheFirstDuplicate) {
    const Base base(Camera("Alpha", "A1", "1") + Camera("Alpha", "A1", "1", "<main>1</main>\n") +
                    Camera("Alpha", "NoF", "1", "", false) + Camera("Alpha", "M", "2", "<main>0</main>\n"));
    const CameraBase cameras(base.Folder());
    double diag = -1, f = -1, xf = -1, yf = -1, xm = -1, ym = -1, distor = -1;
    // Starts as the opposite of the expected answer, so the check below fails unless the call
    // writes it.
    bool main = true;
    ASSERT_TRUE(cameras.FindCamera("Alpha", "A1", "1", diag, f, xf, yf, xm, ym, distor, main));
    EXPECT_EQ(diag, 0.0077);
    EXPECT_EQ(f, 0.0062);
    EXPECT_EQ(distor, 120);
    EXPECT_EQ(xf, 0.0001);
    EXPECT_EQ(yf, -0.0001);
    EXPECT_EQ(xm, 0.0002);
    EXPECT_EQ(ym, -0.0002);
    EXPECT_FALSE(main);  // the later duplicate carries "main" but is never seen

    ASSERT_TRUE(cameras.FindCamera("Alpha", "M", "2", diag, f, xf, yf, xm, ym, distor, main));
    EXPECT_TRUE(main);  // "main" counts by its presence, 0 or not

    // Takes the place of diag in the lookups that must fail. The NoF camera does have a diag, so
    // the 42 that remains shows that nothing is stored there before the missing f is noticed.
    double untouched = 42;
    EXPECT_FALSE(cameras.FindCamera("Alpha", "NoF", "1", untouched, f, xf, yf, xm, ym, distor, main));
    EXPECT_EQ(untouched, 42);
    EXPECT_FALSE(cameras.FindCamera("Alpha", "A1", "2", untouched, f, xf, yf, xm, ym, distor, main));
    EXPECT_FALSE(cameras.FindCamera("alpha", "A1", "1", untouched, f, xf, yf, xm, ym, distor, main));
    EXPECT_EQ(untouched, 42);
}

TEST(CameraBase, DefaultCameraIsTheFirstMarkedOneWithModelAndNumber) {
    struct Case {
        const char* name;
        std::string cameras;
        bool found;
        std::string make, model, number;
    };
    // The search goes in file order and settles on the first marked camera that has both model and
    // number. If that one lacks f, the search fails without trying the next. The names can be
    // filled even on failure, as with A, a1, 1 in the third case and A with number 3 in the
    // fourth, so the return value is what tells whether a camera was found.
    const Case cases[] = {
        {"first marked", Camera("A", "a1", "1") + Camera("B", "b1", "2", "<main>0</main>\n"), true, "B", "b1", "2"},
        {"marked without number is passed over",
         Camera("A", "a1", "", "<main>1</main>\n") + Camera("B", "b1", "2", "<main>1</main>\n"), true, "B", "b1", "2"},
        {"first full marked one lacks f",
         Camera("A", "a1", "1", "<main>1</main>\n", false) + Camera("B", "b1", "2", "<main>1</main>\n"), false, "A",
         "a1", "1"},
        {"only marked one lacks a model", Camera("A", "", "3", "<main>1</main>\n"), false, "A", "", "3"},
        {"none marked", Camera("A", "a1", "1"), false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Base base(c.cameras);
        const CameraBase cameras(base.Folder());
        std::string make, model, number;
        double diag = -1, f = -1, xf = -1, yf = -1, xm = -1, ym = -1, distor = -1;
        EXPECT_EQ(cameras.GetDefaultCamera(make, model, number, diag, f, xf, yf, xm, ym, distor), c.found);
        EXPECT_EQ(make, c.make);
        EXPECT_EQ(model, c.model);
        EXPECT_EQ(number, c.number);
        // On failure f must still hold its start value of -1, even where the names were filled in.
        EXPECT_EQ(f, c.found ? 0.0062 : -1);
    }
}

TEST(CameraBase, MissingOrEmptyFileIsNoDatabase) {
    TempFolder empty("nobase");
    EXPECT_FALSE(CameraBase(empty.Path()).IsLoaded());
    // Unlike the folder above, this one does hold the file, but with no bytes in it; both must
    // count as no database.
    const Base blank("", true);
    const CameraBase cameras(blank.Folder());
    EXPECT_FALSE(cameras.IsLoaded());
    EXPECT_TRUE(cameras.GetMakes().empty());
    std::string make, model, number;
    double v = 0;
    // One variable can serve all seven numbers because the call is expected to fail and v is not
    // read afterwards.
    EXPECT_FALSE(cameras.GetDefaultCamera(make, model, number, v, v, v, v, v, v, v));
    EXPECT_STREQ(CameraBase::kMissingMessage, "Не найдена база данных по фотокамерам, переустановите программу.");
}

TEST(CameraBase, TheShippedDatabaseHasOneDefaultCameraInMetres) {
    const CameraBase cameras(ZKV_DATA_DIR);
    ASSERT_TRUE(cameras.IsLoaded());
    std::string make, model, number;
    double diag = 0, f = 0, xf = 1, yf = 1, xm = 1, ym = 1, distor = 1;
    ASSERT_TRUE(cameras.GetDefaultCamera(make, model, number, diag, f, xf, yf, xm, ym, distor));
    int marked = 0;
    // Walks the three lists as nested choices, so each make, model and number on offer must lead
    // to a camera that FindCamera can read in full.
    for (const std::string& mk : cameras.GetMakes())
        for (const std::string& md : cameras.GetModels(mk))
            for (const std::string& nr : cameras.GetNumbers(mk, md)) {
                SCOPED_TRACE(mk + " " + md + " " + nr);
                bool main = false;
                ASSERT_TRUE(cameras.FindCamera(mk, md, nr, diag, f, xf, yf, xm, ym, distor, main));
                // Sensor diagonals of 5 to 45 mm, focal lengths of 3 to 60 mm.
                EXPECT_GT(diag, 0.005);
                EXPECT_LT(diag, 0.045);
                EXPECT_GT(f, 0.003);
                EXPECT_LT(f, 0.06);
                marked += main ? 1 : 0;
            }
    // GetDefaultCamera takes the first marked camera in the file; with exactly one marked among
    // those listed, the default does not depend on their order.
    EXPECT_EQ(marked, 1);
}

}  // namespace
