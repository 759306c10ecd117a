// The companion library "calc.dll": the program only checks that this file exists in
// its data folder. It carries its application object and one exported function.
#include <string>

namespace {

// The library's application object: constructed when the library is loaded and
// destroyed when it is unloaded; it has no state of its own.
class CBraskoApp {
public:
    CBraskoApp() = default;
    ~CBraskoApp() = default;
    bool InitInstance() { return true; }
};

CBraskoApp theApp;
[[maybe_unused]] const bool theAppInitialised = theApp.InitInstance();

}  // namespace

// Takes three strings by value and only releases them.
extern "C" __attribute__((visibility("default"))) void Calculate(std::string, std::string, std::string) {}
