#include "common/PictureFixtures.h"

#include <cstdio>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "common/FakeHost.h"
#include "common/TempFolder.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "project/ProjectFile.h"

int RunCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunPythonScript(const std::filesystem::path& folder, const std::string& script, const std::string& argument,
                    std::string& output) {
    const auto scriptFile = folder / "fixture.py";
    WriteFileBytes(scriptFile, script);
    return RunCommand(std::string(ZKV_PYTHON) + " '" + scriptFile.string() + "' '" + argument + "'", output);
}

void SaveTwoPhotoProject(const TempFolder& dir, const std::filesystem::path& file, const std::string& photo,
                         const std::string& second) {
    FakeHost host;
    const auto a = dir / "a.jpg", b = dir / "b.jpg";
    WriteFileBytes(a, photo);
    WriteFileBytes(b, photo);
    std::string key;
    {
        ManagList photos;
        ASSERT_TRUE(photos.At(0)->picture->LoadPhotoBitmap(a.string()));
        ASSERT_TRUE(photos.At(1)->picture->LoadPhotoBitmap(b.string()));
        key = photos.At(1)->picture->GetPictureKey();
        CommonData data;
        ProjectContent content;
        content.photos = &photos;
        ASSERT_TRUE(SaveProject(data, content, file.string())) << host.LastMessage();
    }
    ASSERT_EQ(second.size(), photo.size());
    const auto secondFile = dir / "second.jpg";
    WriteFileBytes(secondFile, second);
    std::string output;
    ASSERT_EQ(RunPythonScript(dir.Path(),
                              "import sys, olefile\n"
                              "ole = olefile.OleFileIO(sys.argv[1], write_mode=True)\n"
                              "ole.write_stream('" + key + "', open('" + secondFile.string() + "', 'rb').read())\n"
                              "ole.close()\n",
                              file.string(), output),
              0)
        << output;
}
