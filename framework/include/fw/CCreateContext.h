// CCreateContext: what the framework hands a window it creates as part of a document's
// frame: the view class to make, the document, its template, the last view and the frame.
// Every member may be null; the object owns none of them.
#pragma once

struct CRuntimeClass;
class CDocument;
class CDocTemplate;
class CView;
class CFrameWnd;

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;   // the class of the view to make
    CDocument* m_pCurrentDoc = nullptr;         // the document the new view shows
    CDocTemplate* m_pNewDocTemplate = nullptr;  // the template of a new document
    CView* m_pLastView = nullptr;               // the view the frame had last
    CFrameWnd* m_pCurrentFrame = nullptr;       // the frame the window is made in
};
