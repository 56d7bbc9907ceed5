// The subfolder collector: a depth-first walk below the start folder, each
// folder listed before the folders below it, siblings in the file system's order.
#include "scan/lyrics_run.h"

#include <cstring>

namespace {

BOOL SameFolder(const fs::FolderId& a, const fs::FolderId& b)
{
    return a.volume == b.volume && a.index == b.index;
}

}  // namespace

void CLyricsRun::CollectSubfolders(CString path)
{
    std::vector<fs::FolderId> ancestors;
    CollectBelow(path, ancestors);
}

// `ancestors` holds the folders of the walk from the start folder down to the
// parent of `path`. A folder link that leads back to one of them would make the
// walk endless; such a link is neither listed nor entered.
void CLyricsRun::CollectBelow(const CString& path, std::vector<fs::FolderId>& ancestors)
{
    if (!fs::SetCurrentDir(path)) {
        CString text;
        text.Format("ERRORE: Sottocartella \"%s\" non valida!", static_cast<const char*>(path));
        ShowMessage(text, "Errore", kIconWarning);
        return;
    }
    fs::FolderId self;
    BOOL bKnown = fs::GetFolderId(".", &self);
    if (bKnown)
        ancestors.push_back(self);

    fs::FindData entry;
    fs::FindHandle search = fs::FindFirst("*", &entry);
    if (search != fs::kNoSearch) {
        do {
            if (!(entry.dwFileAttributes & fs::kAttrDirectory))
                continue;
            if (std::strcmp(entry.cFileName, ".") == 0 || std::strcmp(entry.cFileName, "..") == 0)
                continue;
            CString child = fs::JoinPath(path, entry.cFileName);

            fs::FolderId id;
            BOOL bLoop = FALSE;
            if (fs::GetFolderId(child, &id))
                for (const fs::FolderId& a : ancestors)
                    bLoop = bLoop || SameFolder(a, id);
            if (bLoop)
                continue;
            m_subfolders.Add(child);
            CollectBelow(child, ancestors);
        } while (fs::FindNext(search, &entry));
        fs::FindClose(search);
    }
    if (bKnown)
        ancestors.pop_back();
}
