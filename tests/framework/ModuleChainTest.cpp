// The module chain: modules join and leave, lookups walk it newest first.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "fw/CString.h"
#include "fw/ModuleChain.h"

namespace {

// kSharedId is defined by both modules and kOwnId only by the first, so each lookup shows which
// module answered.
constexpr UINT kSharedId = 61000;
constexpr UINT kOwnId = 61001;

const ResourceString firstStrings[] = {{kSharedId, "first"}, {kOwnId, "only in first"}};
const ResourceString secondStrings[] = {{kSharedId, "second"}};
const VersionInfo firstVersion = {{2, 3, 4, 5}, {2, 3, 0, 0}, "First DLL", "First", "First.DLL", "First Library"};
// The counts in these records, 2 and 1, must match the entries in their string tables.
const ModuleResources firstModule = {"ChainTestFirst", firstStrings, 2, &firstVersion};
// The second module has no version block, so version lookups by its name fail.
const ModuleResources secondModule = {"ChainTestSecond", secondStrings, 1, nullptr};

// The module record's own address is the instance handle passed to AfxInitExtensionModule.
HINSTANCE instanceOf(const ModuleResources& resources)
{
    return const_cast<ModuleResources*>(&resources);
}

// A module as its entry routine would run it: join on construction, leave on destruction.
class LoadedModule {
public:
    explicit LoadedModule(const ModuleResources& resources)
    {
        EXPECT_TRUE(AfxInitExtensionModule(m_state, instanceOf(resources)));
        // The CDynLinkLibrary is not deleted here: AfxTermExtensionModule in the destructor
        // unlinks it.
        new CDynLinkLibrary(m_state);
    }
    ~LoadedModule() { AfxTermExtensionModule(m_state); }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

private:
    // bInitialized stays FALSE until AfxInitExtensionModule succeeds.
    AFX_EXTENSION_MODULE m_state = {FALSE, nullptr, nullptr};
};

CString loaded(UINT id)
{
    CString text("<none>");
    text.LoadString(id);
    return text;
}

TEST(ModuleChain, NewestModuleAnswersFirstAndLeavingRestoresTheOlder)
{
    // The chain must start without the test modules, or the checks below would see stale entries.
    EXPECT_FALSE(AfxIsModuleInChain("ChainTestFirst"));
    {
        LoadedModule first(firstModule);
        EXPECT_STREQ(loaded(kSharedId), "first");
        {
            LoadedModule second(secondModule);
            EXPECT_TRUE(AfxIsModuleInChain("ChainTestSecond"));
            // The newer module shadows the older one for the shared id.
            EXPECT_STREQ(loaded(kSharedId), "second");
            EXPECT_STREQ(loaded(kOwnId), "only in first") << "older modules are still searched";
            VersionInfoCopy version;
            // The sentinel shows that failed lookups write nothing into version.
            version.productName = "untouched";
            EXPECT_FALSE(AfxLoadVersionResource("ChainTestSecond", version)) << "a module without a version block";
            EXPECT_FALSE(AfxLoadVersionResource("NotLoaded", version));
            EXPECT_FALSE(AfxLoadVersionResource(nullptr, version));
            EXPECT_STREQ(version.productName, "untouched");
            ASSERT_TRUE(AfxLoadVersionResource("ChainTestFirst", version));
            EXPECT_EQ(std::vector<WORD>(version.fileVersion, version.fileVersion + 4), (std::vector<WORD>{2, 3, 4, 5}));
            EXPECT_EQ(std::vector<WORD>(version.productVersion, version.productVersion + 4),
                      (std::vector<WORD>{2, 3, 0, 0}));
            EXPECT_STREQ(version.fileDescription, "First DLL");
            EXPECT_STREQ(version.internalName, "First");
            EXPECT_STREQ(version.originalFilename, "First.DLL");
            EXPECT_STREQ(version.productName, "First Library");
            // Comparing pointers rather than text shows that the result holds its own strings and
            // does not point into firstVersion.
            EXPECT_NE(version.originalFilename.c_str(), firstVersion.originalFilename) << "a copy, not the table";
        }
        EXPECT_FALSE(AfxIsModuleInChain("ChainTestSecond"));
        // Once the second module leaves, the shared id falls back to the first.
        EXPECT_STREQ(loaded(kSharedId), "first");
    }
    EXPECT_FALSE(AfxIsModuleInChain("ChainTestFirst"));
    EXPECT_STREQ(loaded(kSharedId), "<none>") << "LoadString leaves the string alone";
    EXPECT_STREQ(loaded(kOwnId), "<none>");
}

TEST(ModuleChain, RecordIsTiedToOneModule)
{
    AFX_EXTENSION_MODULE state = {FALSE, nullptr, nullptr};
    // A null instance is refused.
    EXPECT_FALSE(AfxInitExtensionModule(state, nullptr));
    EXPECT_TRUE(AfxInitExtensionModule(state, instanceOf(firstModule)));
    EXPECT_TRUE(AfxInitExtensionModule(state, instanceOf(firstModule))) << "the same module again";
    // A record already tied to the first module refuses the second.
    EXPECT_FALSE(AfxInitExtensionModule(state, instanceOf(secondModule)));
    new CDynLinkLibrary(state);
    new CDynLinkLibrary(state);  // linked twice: leaving removes both
    AfxTermExtensionModule(state);
    // Termination clears bInitialized and unlinks every library made from the record.
    EXPECT_FALSE(state.bInitialized);
    EXPECT_FALSE(AfxIsModuleInChain("ChainTestFirst"));
    AfxTermExtensionModule(state);  // nothing left to do
}

TEST(ModuleChain, UninitialisedRecordIsNotLinked)
{
    AFX_EXTENSION_MODULE state = {FALSE, nullptr, nullptr};
    // The record was never initialised, so this library does not join the chain and the lookup
    // still finds nothing.
    auto* link = new CDynLinkLibrary(state);
    EXPECT_STREQ(loaded(kSharedId), "<none>");
    delete link;  // never linked, so the chain does not own it
}

TEST(ModuleChain, TermOfOneModuleLeavesTheOthers)
{
    LoadedModule first(firstModule);
    AFX_EXTENSION_MODULE state = {FALSE, nullptr, nullptr};
    ASSERT_TRUE(AfxInitExtensionModule(state, instanceOf(secondModule)));
    new CDynLinkLibrary(state);
    // Terminating one record removes only its own module's links.
    AfxTermExtensionModule(state);
    EXPECT_FALSE(AfxIsModuleInChain("ChainTestSecond"));
    EXPECT_TRUE(AfxIsModuleInChain("ChainTestFirst"));
}

TEST(ModuleChain, ModulesJoinAndLeaveWhileOtherThreadsLookUp)
{
    LoadedModule first(firstModule);
    // wrong counts every failed or unexpected lookup across both readers.
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 2; ++t) {
        readers.emplace_back([&] {
            VersionInfoCopy version;
            while (!stop) {
                CString text;
                // The first module stays loaded throughout, so each lookup must succeed and answer
                // either module's text, depending on whether the second is in at that moment.
                if (!AfxLoadStringResource(kSharedId, text) || (text != "first" && text != "second")) ++wrong;
                if (!AfxLoadVersionResource("ChainTestFirst", version)) ++wrong;
            }
        });
    }
    std::thread loader([] {
        // Each pass constructs and destroys a LoadedModule, so the module joins and leaves 2000
        // times while the readers run.
        for (int i = 0; i < 2000; ++i) LoadedModule second(secondModule);
    });
    loader.join();
    stop = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(wrong, 0);
    // After the churn the chain holds only the first module again.
    EXPECT_STREQ(loaded(kSharedId), "first");
}

}  // namespace
