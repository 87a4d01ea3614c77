// A stand-in for the MediaInfo library with answers chosen by the test: it
// exports the narrow functions the binding uses plus FakeMediaInfo_Set.
// Values are keyed "Info_Version" or "<stream kind>:<stream number>:<name>".
#include <cstddef>
#include <map>
#include <string>

namespace {
std::map<std::string, std::string> &values()
{
    static std::map<std::string, std::string> v;
    return v;
}
std::string &buffer()
{
    static std::string b;
    return b;
}
int handles = 0;
std::string lastOpened;
}

extern "C" {
void FakeMediaInfo_Set(const char *key, const char *value)
{
    if (value)
        values()[key] = value;
    else
        values().erase(key);
}
void FakeMediaInfo_Reset()
{
    values().clear();
    handles = 0;
    lastOpened.clear();
}
int FakeMediaInfo_OpenHandles()
{
    return handles;
}
const char *FakeMediaInfo_LastOpened()
{
    return lastOpened.c_str();
}

void *MediaInfoA_New()
{
    ++handles;
    return new int(0);
}
void MediaInfoA_Delete(void *handle)
{
    --handles;
    delete static_cast<int *>(handle);
}
const char *MediaInfoA_Option(void *, const char *option, const char *)
{
    buffer() = values()[option];
    return buffer().c_str();
}
size_t MediaInfoA_Open(void *, const char *name)
{
    lastOpened = name;
    return 1;
}
const char *MediaInfoA_Get(void *, int kind, size_t number, const char *parameter, int, int)
{
    const std::string key = std::to_string(kind) + ":" + std::to_string(number) + ":" + parameter;
    const auto it = values().find(key);
    buffer() = it == values().end() ? std::string() : it->second;
    return buffer().c_str();
}
void MediaInfoA_Close(void *)
{
}
}
