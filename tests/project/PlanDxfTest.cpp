// The plan's DXF export: a golden file for a small plan, the file read back with ezdxf
// (layers, counts, coordinates, recover and audit clean), Cyrillic labels read back as
// written through the code page the header declares, the bytes (CR LF only, C-locale
// numbers, no handles), labels, lines added by drawing shapes, and a plan without a
// measuring triangle.
#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/FakeFrame.h"
#include "common/LocaleGuard.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "drawing/dimensions/DimLine.h"
#include "drawing/lines/Sline.h"
#include "geometry/Geometry.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/nodes/TsNode.h"
#include "model/shape/DxfDrawing.h"
#include "platform/text/Codepage.h"
#include "platform/text/Numbers.h"
#include "project/CoordReport.h"
#include "project/PlanDxf.h"

namespace {

template <typename T>
T* AddNode(ManagPlan& plan, int number, PointD planPoint, Point3 p, const std::string& label = "",
           const std::string& info = "") {
    auto* n = new T();
    n->number = number;
    n->SetXYZ(p.x, p.y, p.z);
    n->drawPoint = planPoint;  // the plan point differs from (x, y) once the plan is turned
    n->SetName(label);
    n->SetInfoText(info);
    plan.list1.Append(n);
    return n;
}

Orientir* AddTriangle(ManagPlan& plan, PointD a, PointD b, PointD c) {
    auto o = std::make_unique<Orientir>();
    o->AddVertex(std::make_unique<MapNodeOrient>("A", a));
    o->AddVertex(std::make_unique<MapNodeOrient>("B", b));
    o->AddVertex(std::make_unique<MapNodeOrient>("C", c));
    Orientir* raw = o.get();
    plan.list1.Append(o.release());
    return raw;
}

// A drawing shape that adds what a straight line adds: its line, and its two points to the
// extents when it has exactly two.
class DxfLineShape : public Shape {
public:
    DxfLineShape(std::vector<Point3> pts) : pts_(std::move(pts)) {}
    ShapeKind Kind() const override { return ShapeKinds::BaseDraw; }
    void AddToDxf(DxfDrawing& dxf) const override {
        if (pts_.size() == 2)
            for (const Point3& p : pts_) dxf.AddExtentPoint(p);
        if (pts_.size() >= 2) dxf.AddLine(pts_[0], pts_[1]);
    }

private:
    std::vector<Point3> pts_;
};

// Runs ezdxf on the file, as a user would, without naming an encoding: the reader takes the
// one the header declares. Its printed lines, or a failure with the reader's output.
std::string ReadWithEzdxf(const TempFolder& dir, const std::filesystem::path& file) {
    WriteFileBytes(dir / "read.py",
                   "import sys, ezdxf\n"
                   "from ezdxf import recover\n"
                   "doc = ezdxf.readfile(sys.argv[1])\n"
                   "print('codepage', doc.header.get('$DWGCODEPAGE'), doc.encoding)\n"
                   "msp = doc.modelspace()\n"
                   "kinds = [e.dxftype() for e in msp]\n"
                   "print('counts', kinds.count('POINT'), kinds.count('TEXT'), kinds.count('LINE'))\n"
                   "print('extmin', *doc.header['$EXTMIN'])\n"
                   "print('extmax', *doc.header['$EXTMAX'])\n"
                   "print('pdsize', doc.header['$PDSIZE'])\n"
                   "for l in doc.layers:\n"
                   "    if l.dxf.name in ('POINTS', 'TEXT', 'LINES'): print('layer', l.dxf.name, l.dxf.color)\n"
                   "for e in msp:\n"
                   "    if e.dxftype() == 'POINT': print('point', e.dxf.layer, *e.dxf.location)\n"
                   "    if e.dxftype() == 'TEXT': print('text', e.dxf.layer, e.dxf.text, e.dxf.height, *e.dxf.insert)\n"
                   "    if e.dxftype() == 'LINE': print('line', e.dxf.layer, *e.dxf.start, *e.dxf.end)\n"
                   "print('audit', len(doc.audit().errors))\n"
                   "rdoc, auditor = recover.readfile(sys.argv[1])\n"
                   "print('recover', len(rdoc.modelspace()), len(auditor.errors), rdoc.encoding)\n"
                   "for e in rdoc.modelspace().query('TEXT'): print('recovered', e.dxf.text)\n");
    std::string output;
    const int status = RunCommand("PYTHONIOENCODING=utf-8 " + std::string(ZKV_PYTHON) + " '" + (dir / "read.py").string() + "' '" +
                                      file.string() + "' 2>&1",
                                  output);
    EXPECT_EQ(status, 0) << output;
    return output;  // UTF-8
}

class PlanDxf : public ::testing::Test {
protected:
    // A small plan of every kind of entry: two stereo nodes (one with a two-line
    // description), a camera station numbered 2 and the triangle A (0, 0), B (1.7, 0),
    // C (0.85, 1.47). Node 1 lies on a plan turned a quarter: its plan point (2.5, 0.5)
    // is not its 3-D x, y (0.5, -2.5), so its point and its label stand apart.
    void FillSmallPlan() {
        AddNode<MapNode>(plan, 1, {2.5, 0.5}, {0.5, -2.5, 0.125}, "1", "Столб\r\nу дороги");
        AddNode<MapNode>(plan, 2, {1, 3}, {1, 3, -0.0625}, "2");
        AddNode<TsNode>(plan, 2, {-1.25, 4}, {-1.25, 4, 1.5}, "2", "станция");
        AddTriangle(plan, {0, 0}, {1.7, 0}, {0.85, 1.47});
    }

    FakeFrame frame;
    FrameScope scope{frame};
    ManagPlan plan{1};
    TempFolder dir{"dxf"};
};

TEST_F(PlanDxf, SmallPlanMatchesTheGoldenFileAndReadsBackWithEzdxf) {
    LocaleGuard comma("ru_RU.UTF-8");  // a decimal comma would break every number
    FillSmallPlan();
    const std::string bytes = PlanDxfBytes(plan, 0.3);
    EXPECT_EQ(bytes, ReadFileBytes(std::filesystem::path(ZKV_TEST_SOURCE_DIR) / "project/golden/plan.dxf"));

    const auto file = dir / "plan.dxf";
    ASSERT_EQ(ExportDxf(plan, file, 0.3), "");
    const std::string read = ReadWithEzdxf(dir, file);
    for (const char* want : {
             "counts 6 6 3\n", "extmin -1.25 0.0 -0.0625\n", "extmax 2.5 4.0 1.5\n", "pdsize 0.075\n",
             "layer POINTS 1\n", "layer TEXT 3\n", "layer LINES 4\n",
             "point POINTS 2.5 0.5 0.125\n",          // plan x, y with the 3-D z
             "text TEXT Столб у дороги 0.3 0.5 -2.5 0.125\n",  // the label at the 3-D point
             "text TEXT 2 0.3 1.0 3.0 -0.0625\n",
             "text TEXT TC2 0.3 -1.25 4.0 1.5\n",     // a station by its number, in Latin letters
             "point POINTS 0.0 0.0 0.0\n", "text TEXT C 0.3 0.85 1.47 0.0\n",
             "line LINES 0.0 0.0 0.0 1.7 0.0 0.0\n", "line LINES 1.7 0.0 0.0 0.85 1.47 0.0\n",
             "line LINES 0.0 0.0 0.0 0.85 1.47 0.0\n", "audit 0\n", "recover 15 0 cp1251\n"})
        EXPECT_NE(read.find(want), std::string::npos) << want << "\n" << read;
}

TEST_F(PlanDxf, AnotherCadProgramConvertsTheFile) {
    FillSmallPlan();
    const auto file = dir / "plan.dxf";
    ASSERT_EQ(ExportDxf(plan, file, 0.3), "");
    const auto pdf = dir / "plan.pdf";
    std::string output;
    const int status = RunCommand("cd '" + dir.Path().string() + "' && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -o '" +
                                      pdf.string() + "' '" + file.string() + "' 2>&1",
                                  output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("DONE"), std::string::npos) << output;
    EXPECT_GT(std::filesystem::file_size(pdf), 0u);
}

// The labels are windows-1251 bytes; the header says so right after the release, and
// readers then give back every letter as written, whether they read or recover the file.
TEST_F(PlanDxf, HeaderDeclaresTheCodePageAndCyrillicLabelsReadBackAsWritten) {
    const std::string labels[] = {
        "Столб №1",
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
        "абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
        "Дерево «у дороги» — 2",
    };
    int number = 1;
    for (const std::string& label : labels) AddNode<MapNode>(plan, number++, {0, 0}, {0, 0, 0}, "", label);
    AddNode<MapNode>(plan, number, {0, 0}, {0, 0, 0}, "Ёлка");  // a label, no description
    AddTriangle(plan, {0, 0}, {1.7, 0}, {0.85, 1.47});

    const std::string bytes = PlanDxfBytes(plan, 0.3);
    EXPECT_EQ(bytes.substr(0, bytes.find("$EXTMIN")),
              "    0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1006\r\n"
              "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_1251\r\n  9\r\n");
    EXPECT_EQ(bytes.find("$DWGCODEPAGE"), bytes.rfind("$DWGCODEPAGE"));

    const auto file = dir / "labels.dxf";
    ASSERT_EQ(ExportDxf(plan, file, 0.3), "");
    const std::string read = ReadWithEzdxf(dir, file);
    EXPECT_NE(read.find("codepage ANSI_1251 cp1251\n"), std::string::npos) << read;
    EXPECT_NE(read.find("audit 0\n"), std::string::npos) << read;
    std::vector<std::string> wanted(std::begin(labels), std::end(labels));
    wanted.push_back("Ёлка");
    for (const std::string& label : wanted) {
        EXPECT_NE(read.find("text TEXT " + label + " 0.3 "), std::string::npos) << label << "\n" << read;
        EXPECT_NE(read.find("recovered " + label + "\n"), std::string::npos) << label << "\n" << read;
    }
}

TEST_F(PlanDxf, BytesAreCrLfLinesWithFixedGroupLayoutAndNoHandles) {
    FillSmallPlan();
    plan.list2.Append(new DxfLineShape({{0, 0, 0}, {1, 1, 0}}));
    const std::string bytes = PlanDxfBytes(plan, 0.3);
    ASSERT_EQ(bytes.substr(0, 7), "    0\r\n");
    EXPECT_EQ(bytes.find("\n    0\r\n"), std::string::npos);  // only the first group 0 has four spaces
    EXPECT_NE(bytes.find("\n  0\r\nSECTION\r\n"), std::string::npos);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << i;
        }
        if (bytes[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << i;
        }
    }
    EXPECT_EQ(bytes.find("\r\n  5\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find(','), std::string::npos);
    // The last entity's closing group 0, then the end of the section and of the file.
    const std::string end = "\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);
}

TEST_F(PlanDxf, LabelsFollowTheNodeKind) {
    struct Case {
        std::string label, info, want;
    };
    const Case cases[] = {
        {"7", "", "7"},                 // no description: the label
        {"7", "a\r\nb", "a b"},         // CR dropped, LF a space
        {"7", "a\nb\nc", "a b c"},
        {"x\r\ny", "", "x y"},          // a label too is one line
        {"8", "Дерево", "Дерево"},
    };
    for (const Case& c : cases) AddNode<MapNode>(plan, 1, {0, 0}, {0, 0, 0}, c.label, c.info);
    AddNode<TsNode>(plan, 12, {0, 0}, {0, 0, 0}, "", "описание станции");
    const std::string text = Cp1251ToUtf8(PlanDxfBytes(plan, 0.5));
    for (const Case& c : cases) EXPECT_NE(text.find("  1\r\n" + c.want + "\r\n"), std::string::npos) << c.want;
    EXPECT_NE(text.find("  1\r\nTC12\r\n"), std::string::npos);
    EXPECT_NE(text.find(" 40\r\n0.5\r\n  1\r\n"), std::string::npos);
}

TEST_F(PlanDxf, DrawingLinesGoFirstToSecondPointAndOnlyTwoPointLinesCountForTheExtents) {
    AddTriangle(plan, {0, 0}, {1.7, 0}, {0.85, 1.47});
    plan.list2.Append(new DxfLineShape({{-3, -2, 0}, {4, 5, 0}}));
    plan.list2.Append(new DxfLineShape({{10, 20, 0}, {11, 21, 0}, {30, 40, 0}}));
    plan.list2.Append(new DxfLineShape({{99, 99, 0}}));  // one point: no line
    const auto file = dir / "lines.dxf";
    ASSERT_EQ(ExportDxf(plan, file, 0.3), "");
    const std::string read = ReadWithEzdxf(dir, file);
    for (const char* want : {"counts 3 3 5\n", "extmin -3.0 -2.0 0.0\n", "extmax 4.0 5.0 0.0\n",
                             "line LINES -3.0 -2.0 0.0 4.0 5.0 0.0\n", "line LINES 10.0 20.0 0.0 11.0 21.0 0.0\n",
                             "recover 11 0 cp1251\n", "audit 0\n"})
        EXPECT_NE(read.find(want), std::string::npos) << want << "\n" << read;
}

TEST_F(PlanDxf, TriangleVertexAIsWrittenAtTheOriginAndTheLastTriangleCounts) {
    AddTriangle(plan, {5, 5}, {6, 5}, {5, 6});
    AddTriangle(plan, {0.25, 0.5}, {2, 0}, {1, 1.5});
    const std::string text = PlanDxfBytes(plan, 0.3);
    EXPECT_NE(text.find("POINT\r\n  8\r\nPOINTS\r\n 10\r\n0\r\n 20\r\n0\r\n 30\r\n0\r\n"), std::string::npos);
    EXPECT_NE(text.find(" 10\r\n2\r\n 20\r\n0\r\n 30\r\n0\r\n"), std::string::npos);
    EXPECT_EQ(text.find(" 10\r\n6\r\n"), std::string::npos);
    // The extents take the stored vertex A.
    EXPECT_NE(text.find("$EXTMIN\r\n 10\r\n0.25\r\n 20\r\n0\r\n"), std::string::npos);
}

TEST_F(PlanDxf, PlanWithoutTriangleOrAnythingGivesAReadableDrawing) {
    const auto empty = dir / "empty.dxf";
    ASSERT_EQ(ExportDxf(plan, empty, 0.3), "");
    std::string read = ReadWithEzdxf(dir, empty);
    for (const char* want : {"counts 0 0 0\n", "extmin 0.0 0.0 0.0\n", "extmax 0.0 0.0 0.0\n", "recover 0 0 cp1251\n"})
        EXPECT_NE(read.find(want), std::string::npos) << want << "\n" << read;

    // The general plan may hold nodes but no triangle: no vertex entities, extents from the nodes.
    AddNode<MapNode>(plan, 1, {3, 4}, {3, 4, 2}, "1");
    AddNode<MapNode>(plan, 2, {5, -1}, {5, -1, 1}, "2");
    const auto nodes = dir / "nodes.dxf";
    ASSERT_EQ(ExportDxf(plan, nodes, 0.3), "");
    read = ReadWithEzdxf(dir, nodes);
    for (const char* want : {"counts 2 2 0\n", "extmin 3.0 -1.0 1.0\n", "extmax 5.0 4.0 2.0\n", "recover 4 0 cp1251\n"})
        EXPECT_NE(read.find(want), std::string::npos) << want << "\n" << read;
}

TEST_F(PlanDxf, NodesWithoutFiniteCoordinatesAreLeftOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    AddNode<MapNode>(plan, 1, {1, 2}, {1, 2, 3}, "1");
    AddNode<MapNode>(plan, 2, {nan, 2}, {nan, 2, 3}, "2");
    const std::string text = PlanDxfBytes(plan, 0.3);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
    const auto file = dir / "nan.dxf";
    ASSERT_EQ(ExportDxf(plan, file, 0.3), "");
    EXPECT_NE(ReadWithEzdxf(dir, file).find("counts 1 1 0\n"), std::string::npos);
}

}  // namespace

TEST_F(PlanDxf, AStraightLineIsWrittenFromItsEndsAndABoundEndTakesItsNodesHeight) {
    AddTriangle(plan, {0, 0}, {1.7, 0}, {0.85, 1.47});
    // A node at height 2.5: the line's end bound to it is exported at that height.
    auto node = std::make_unique<MapNode>();
    node->SetPosition(6.0, 7.0);
    node->point3d = Point3(6.0, 7.0, 2.5);
    auto line = std::make_unique<Sline>();
    line->points = {DimPoint::DimPointXY(-1.0, -2.0), DimPoint::DimPointXY(6.0, 7.0)};
    line->boundNode2 = node.get();
    plan.list1.Append(node.release());
    plan.list2.Append(line.release());
    const auto file = dir / "sline.dxf";
    ASSERT_EQ(ExportDxf(plan, file, 0.3), "");
    const std::string read = ReadWithEzdxf(dir, file);
    for (const char* want : {"line LINES -1.0 -2.0 0.0 6.0 7.0 2.5\n", "extmin -1.0 -2.0 0.0\n", "audit 0\n"})
        EXPECT_NE(read.find(want), std::string::npos) << want << "\n" << read;
}

// A side view of a plan turned about X: every node's drawn point (x, z) is far from its
// 3-D x, y. A straight line from each kind of end (stereo node, mono node, the vertices A,
// B, C of the plan's triangle, a vertex of a joined triangle, a camera station, an end
// untied in place) to a free point is written from that end's 3-D point, and the
// coordinate export's dimension lines between the same ends give the 3-D and XOY
// distances of those points.
TEST_F(PlanDxf, EveryKindOfTiedEndIsWrittenAtItsNodesPointInASideViewOfATurnedPlan) {
    frame.Data().vidPlan = 2;
    auto place = [](MapNode& n, Point3 p) {
        n.SetXYZ(p.x, p.y, p.z);
        n.RotateAboutX(0.35);
        n.SetXYZ(n.point3d.x, n.point3d.y, n.point3d.z);  // drawn as the side view shows it
    };
    MapNode* stereo = AddNode<MapNode>(plan, 1, {}, {}, "1");
    place(*stereo, {1.0, 4.0, 1.5});
    auto* mono = new MapNodeMono();
    mono->SetNumberAndPage(2, 1);
    place(*mono, {-2.0, 3.0, 0.25});
    plan.list1.Append(mono);
    TsNode* station = AddNode<TsNode>(plan, 1, {}, {}, "1");
    place(*station, {5.0, -6.0, 1.7});
    Orientir* first = AddTriangle(plan, {1, 2}, {2.7, 2}, {1.85, 3.47});
    Orientir* joined = AddTriangle(plan, {8, 1}, {9.7, 1}, {8.85, 2.47});
    for (Orientir* o : {first, joined})
        for (const auto& v : o->vertices) place(*v, Point3(v->drawPoint.x, v->drawPoint.y, 0.0));
    ASSERT_GT(std::abs(first->Vertex(-3)->point3d.z), 0.4);

    struct End {
        const char* what;
        MapNode* node;
    };
    const End ends[] = {{"stereo node", stereo},           {"mono node", mono},
                        {"vertex A", first->Vertex(-1)},   {"vertex B", first->Vertex(-2)},
                        {"vertex C", first->Vertex(-3)},   {"joined vertex B", joined->Vertex(-2)},
                        {"camera station", station}};
    const PointD free(-7.5, -8.25);
    std::vector<std::string> want;
    for (const End& e : ends) {
        ASSERT_GT(Distance2D(e.node->drawPoint, PointD(e.node->point3d.x, e.node->point3d.y)), 0.1) << e.what;
        auto* line = new Sline();
        line->points = {e.node->GetDimPoint(), DimPoint::DimPointXY(free.x, free.y)};
        line->boundNode1 = e.node;
        plan.list2.Append(line);
        const Point3 p = e.node->point3d;
        want.push_back("line LINES " + FormatG(p.x) + " " + FormatG(p.y) + " " + FormatG(p.z) + " -7.5 -8.25 0.0");
    }
    // An end untied in place keeps its plan point and is written at height 0.
    auto* untied = new Sline();
    untied->points = {DimPoint::DimPointXY(3.5, 2.25), DimPoint::DimPointXY(free.x, free.y)};
    plan.list2.Append(untied);
    want.push_back("line LINES 3.5 2.25 0.0 -7.5 -8.25 0.0");

    const auto file = dir / "side-view.dxf";
    ASSERT_EQ(ExportDxf(plan, file, 0.3), "");
    const std::string read = ReadWithEzdxf(dir, file);
    // ezdxf prints whole numbers with ".0", as FormatG does not: compare as numbers.
    auto numbersOf = [](const std::string& line) {
        std::vector<double> v;
        std::istringstream in(line.substr(std::string("line LINES ").size()));
        in.imbue(std::locale::classic());
        for (double x; in >> x;) v.push_back(x);
        return v;
    };
    std::vector<std::vector<double>> got;
    std::istringstream lines(read);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("line LINES ")) got.push_back(numbersOf(line));
    // The triangle's three sides come first, then the drawing's lines in order.
    ASSERT_EQ(got.size(), want.size() + 3) << read;
    for (std::size_t k = 0; k < want.size(); ++k) {
        const std::vector<double> w = numbersOf(want[k]);
        const std::vector<double>& line = got[k + 3];
        ASSERT_EQ(line.size(), 6u) << read;
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(line[i], w[i], 1e-5 * (1 + std::abs(w[i]))) << (k < std::size(ends) ? ends[k].what : "untied") << ", " << i;
    }

    // The coordinate export's dimension lines from each end to the stereo node.
    plan.list2.DeleteAndClear();
    for (const End& e : ends) {
        if (e.node == stereo) continue;
        auto* dim = new DimLine();
        dim->planFlag = true;
        dim->orientNumber = 1;
        dim->boundNode1 = e.node;
        dim->boundNode2 = stereo;
        dim->UpdateFromNodes();
        plan.list2.Append(dim);
    }
    std::istringstream report(CoordReportText(plan));
    report.imbue(std::locale::classic());
    std::vector<std::pair<double, double>> distances;
    for (std::string line; std::getline(report, line);) {
        // "a - b   space   plane", in C-locale numbers whatever the locale of the test.
        std::istringstream in(line);
        in.imbue(std::locale::classic());
        int a = 0, b = 0;
        std::string dash;
        double space = 0, plane = 0;
        if (in >> a >> dash >> b >> space >> plane && dash == "-") distances.emplace_back(space, plane);
    }
    std::size_t k = 0;
    for (const End& e : ends) {
        if (e.node == stereo) continue;
        ASSERT_LT(k, distances.size());
        const Point3 d = e.node->point3d - stereo->point3d;
        EXPECT_NEAR(distances[k].first, Norm(d), 1e-5 * Norm(d)) << e.what;
        EXPECT_NEAR(distances[k].second, std::hypot(d.x, d.y), 1e-5 * Norm(d)) << e.what;
        ++k;
    }
}
