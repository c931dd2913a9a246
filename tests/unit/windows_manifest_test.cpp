// The manifest in the built executable, read the way Windows reads it before the
// program starts: as the activation context of its resource 1. A manifest that is
// missing, malformed or in the wrong place gives no context or none of the settings.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

class ProgramManifest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = TIRVANE_PROGRAM;
        const std::wstring widePath(path.begin(), path.end());
        ACTCTXW request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = widePath.c_str();
        request.lpResourceName = MAKEINTRESOURCEW(1);  // the manifest a program starts with
        context = CreateActCtxW(&request);
        ASSERT_NE(context, INVALID_HANDLE_VALUE)
            << path << " has no manifest Windows can read, error " << GetLastError();
    }
    void TearDown() override {
        if (context != INVALID_HANDLE_VALUE) {
            ReleaseActCtx(context);
        }
    }

    std::wstring setting(const wchar_t* space, const wchar_t* name) const {
        std::array<wchar_t, 256> value{};
        SIZE_T written = 0;
        if (QueryActCtxSettingsW(0, context, space, name, value.data(), value.size(), &written) ==
            0) {
            return L"(none)";
        }
        return value.data();
    }

    HANDLE context = INVALID_HANDLE_VALUE;
};

TEST_F(ProgramManifest, AsksForPerMonitorDpiAwarenessWithTheOlderFormAsFallback) {
    EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
              L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"),
              L"true/pm");
}

TEST_F(ProgramManifest, NamesTheSupportedWindowsVersions) {
    std::vector<unsigned char> answer(4096);
    SIZE_T size = 0;
    ASSERT_NE(QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext,
                           answer.data(), answer.size(), &size),
              0);
    DWORD count = 0;
    std::memcpy(&count, answer.data(), sizeof count);
    ASSERT_EQ(count, 4U);
    // Each entry is a GUID and its type; since Windows 10 version 1903 (and in wine) also
    // the highest version tested, aligned to 8 bytes. The size of the answer tells which.
    const std::size_t newer = 8 + count * 32;
    const std::size_t header = size == newer ? 8 : 4;
    const std::size_t stride = size == newer ? 32 : sizeof(COMPATIBILITY_CONTEXT_ELEMENT);
    ASSERT_EQ(size, header + count * stride);
    const std::array<GUID, 4> expected = {{
        {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}},  // 10, 11
        {0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}},  // 8.1
        {0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}},  // 8
        {0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}},  // 7
    }};
    for (std::size_t i = 0; i < count; ++i) {
        COMPATIBILITY_CONTEXT_ELEMENT element{};
        std::memcpy(&element, answer.data() + header + i * stride, sizeof element);
        SCOPED_TRACE(i);
        EXPECT_EQ(element.Type, ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS);
        EXPECT_EQ(std::memcmp(&element.Id, &expected[i], sizeof(GUID)), 0);
    }
}

}  // namespace
