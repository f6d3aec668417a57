// The framework's chain of extension modules.
//
// A module that joins the host's framework describes its resources (string table and version
// block) in a ModuleResources table; its instance handle is the address of that table. On
// load the module fills an AFX_EXTENSION_MODULE record with AfxInitExtensionModule and
// creates a CDynLinkLibrary on the heap, which links it into the chain; on unload
// AfxTermExtensionModule unlinks and frees that object. Resource lookups walk the chain,
// newest module first. The chain is guarded by a lock, so modules may load and unload on
// any thread; the lookups copy what they find while holding it, so their results stay good
// after the module that held them has gone.
#pragma once

#include "fw/CString.h"
#include "fw/Export.h"
#include "fw/Win32Types.h"

// One string of a module's string table.
struct ResourceString {
    UINT id;           // the string's resource id
    const char* text;  // GBK, zero-terminated
};

// A module's version block: numeric versions as four parts, and the GBK text fields.
struct VersionInfo {
    // The file's and the product's version, most significant part first (1.0.0.1 is {1, 0, 0, 1}).
    ///@{
    WORD fileVersion[4];
    WORD productVersion[4];
    ///@}
    // The text fields, GBK and zero-terminated, kept by the module; null when absent.
    ///@{
    const char* fileDescription;
    const char* internalName;
    const char* originalFilename;
    const char* productName;
    ///@}
};

// A copy of a module's version block that owns its text, as the lookup below returns it.
struct VersionInfoCopy {
    // As in VersionInfo.
    ///@{
    WORD fileVersion[4] = {};
    WORD productVersion[4] = {};
    ///@}
    // As in VersionInfo, copied (GBK); empty where the block has none.
    ///@{
    CString fileDescription;
    CString internalName;
    CString originalFilename;
    CString productName;
    ///@}
};

// What a module of the chain carries: its name, its string table and its version block, all
// kept by the module for as long as it is loaded.
struct ModuleResources {
    const char* moduleName;         // e.g. "QZUserSettings"
    const ResourceString* strings;  // the string table, stringCount entries
    int stringCount;                // how many strings the table has
    const VersionInfo* version;     // null when the module has none
};

// The reasons a module's entry routine is called with.
///@{
constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;
///@}

// A module's record of its place in the chain, filled by AfxInitExtensionModule.
struct AFX_EXTENSION_MODULE {
    BOOL bInitialized;    // TRUE from AfxInitExtensionModule to AfxTermExtensionModule
    HINSTANCE hModule;    // the module's ModuleResources table
    HINSTANCE hResource;  // where its resources are looked up (the same table)
};

// The string id of the application title, the first of the framework's own string ids.
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;

// A module's link in the chain (see above).
class QZFW_API CDynLinkLibrary {
public:
    // Links the module of `state` into the chain. Create it with new: from then on the chain
    // owns it and AfxTermExtensionModule deletes it. A `state` that AfxInitExtensionModule
    // has not filled is not linked, and the object stays the caller's to delete. bSystem
    // marks a module of the framework itself.
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    virtual ~CDynLinkLibrary();  // unlinks the module from the chain

    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

    HINSTANCE m_hModule;          // the module's ModuleResources table
    HINSTANCE m_hResource;        // where its resources are looked up (the same table)
    BOOL m_bSystem;               // nonzero for a module of the framework itself
    CDynLinkLibrary* m_pNextDLL;  // the next older module in the chain, null at the end
};

// Fills `state` for the module whose instance handle is hModule (its ModuleResources
// table). Returns FALSE when hModule is null or `state` was already initialised for another
// module; TRUE again for the same module.
QZFW_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hModule);

// Unlinks and deletes every CDynLinkLibrary of `state`'s module (bAll: of every module in
// the chain) and marks `state` uninitialised. Without bAll, a `state` that is not initialised
// is left alone.
QZFW_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// Copies the string resource `id` of the newest module in the chain that has it into `out`.
// Returns false, leaving `out` unchanged, when no module has it.
QZFW_API bool AfxLoadStringResource(UINT id, CString& out);

// Copies the version block of the module named `moduleName` in the chain into `out`.
// Returns false, leaving `out` unchanged, when no such module is linked or it has no
// version block.
QZFW_API bool AfxLoadVersionResource(const char* moduleName, VersionInfoCopy& out);

// True when a module named `moduleName` is linked into the chain.
QZFW_API bool AfxIsModuleInChain(const char* moduleName);
