// The chain of extension modules, newest first.
//
// Each link is a CDynLinkLibrary whose m_hResource is the module's ModuleResources table. One
// lock guards the chain. A module unlinks itself before it is unmapped, so its tables can be
// read only while the lock is held: lookups copy what they find before releasing it.
#include "fw/ModuleChain.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Constant-initialised and trivially destroyed, so modules may load and unload at any time,
// also while the process starts and ends.
constinit std::mutex chainLock;
constinit CDynLinkLibrary* chainHead = nullptr;

const ModuleResources* resourcesOf(const CDynLinkLibrary* link)
{
    return static_cast<const ModuleResources*>(link->m_hResource);
}

// Unlinks `link` if it is in the chain; the caller holds the lock.
void unlinkLocked(CDynLinkLibrary* link)
{
    for (CDynLinkLibrary** at = &chainHead; *at != nullptr; at = &(*at)->m_pNextDLL) {
        if (*at == link) {
            *at = link->m_pNextDLL;
            link->m_pNextDLL = nullptr;
            return;
        }
    }
}

// Unlinks every link of the module hModule (of every module when hModule is null) and
// returns them; the caller holds the lock.
std::vector<CDynLinkLibrary*> takeLinksLocked(HINSTANCE hModule)
{
    std::vector<CDynLinkLibrary*> taken;
    for (CDynLinkLibrary** at = &chainHead; *at != nullptr;) {
        CDynLinkLibrary* link = *at;
        if (hModule == nullptr || link->m_hModule == hModule) {
            *at = link->m_pNextDLL;
            link->m_pNextDLL = nullptr;
            taken.push_back(link);
        } else {
            at = &link->m_pNextDLL;
        }
    }
    return taken;
}

const ModuleResources* findModuleLocked(const char* moduleName)
{
    if (moduleName == nullptr) return nullptr;
    for (const CDynLinkLibrary* link = chainHead; link != nullptr; link = link->m_pNextDLL) {
        const ModuleResources* resources = resourcesOf(link);
        if (resources->moduleName != nullptr && std::strcmp(resources->moduleName, moduleName) == 0) return resources;
    }
    return nullptr;
}

// The text of string resource `id` in the newest module that has it, or null; the caller
// holds the lock and copies the text before releasing it.
const char* findStringLocked(UINT id)
{
    for (const CDynLinkLibrary* link = chainHead; link != nullptr; link = link->m_pNextDLL) {
        const ModuleResources* resources = resourcesOf(link);
        for (int i = 0; i < resources->stringCount; ++i)
            if (resources->strings[i].id == id) return resources->strings[i].text;
    }
    return nullptr;
}

VersionInfoCopy copyOf(const VersionInfo& version)
{
    VersionInfoCopy copy;
    std::copy_n(version.fileVersion, 4, copy.fileVersion);
    std::copy_n(version.productVersion, 4, copy.productVersion);
    copy.fileDescription = version.fileDescription;
    copy.internalName = version.internalName;
    copy.originalFilename = version.originalFilename;
    copy.productName = version.productName;
    return copy;
}

}  // namespace

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem), m_pNextDLL(nullptr)
{
    if (!state.bInitialized || m_hResource == nullptr) return;  // nothing to look resources up in
    std::lock_guard lock(chainLock);
    m_pNextDLL = chainHead;
    chainHead = this;
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    std::lock_guard lock(chainLock);
    unlinkLocked(this);
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hModule)
{
    if (hModule == nullptr) return FALSE;
    if (state.bInitialized) return state.hModule == hModule ? TRUE : FALSE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll)
{
    if (!state.bInitialized && !bAll) return;
    std::vector<CDynLinkLibrary*> taken;
    {
        std::lock_guard lock(chainLock);
        taken = takeLinksLocked(bAll ? nullptr : state.hModule);
    }
    // Already unlinked, so their destructors find nothing to unlink and other threads can
    // never reach them.
    for (CDynLinkLibrary* link : taken) delete link;
    state.bInitialized = FALSE;
}

bool AfxLoadStringResource(UINT id, CString& out)
{
    CString text;
    {
        std::lock_guard lock(chainLock);
        const char* found = findStringLocked(id);
        if (found == nullptr) return false;
        text = found;
    }
    out = std::move(text);
    return true;
}

bool AfxLoadVersionResource(const char* moduleName, VersionInfoCopy& out)
{
    VersionInfoCopy copy;
    {
        std::lock_guard lock(chainLock);
        const ModuleResources* resources = findModuleLocked(moduleName);
        if (resources == nullptr || resources->version == nullptr) return false;
        copy = copyOf(*resources->version);
    }
    out = std::move(copy);
    return true;
}

bool AfxIsModuleInChain(const char* moduleName)
{
    std::lock_guard lock(chainLock);
    return findModuleLocked(moduleName) != nullptr;
}
