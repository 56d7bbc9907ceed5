// The subfolder collector: a depth-first walk below the start folder, each
// folder listed before the folders below it, siblings in the file system's order.
#include "runner/lyrics_run.h"

void CLyricsRun::CollectSubfolders(CString path)
{
    FolderSet seen;
    fs::FolderId id;
    if (fs::GetFolderId(path, &id))
        seen.insert(id);
    CollectBelow(path, seen);
}

// Folder links are followed, but a folder reached again, through whatever
// path, is neither listed nor entered a second time: links between folders
// would otherwise multiply the walk, and a link back up would make it endless.
// Each folder's entries are read and its search closed before the walk goes
// down, so a deep tree needs no more open files than a flat one.
void CLyricsRun::CollectBelow(const CString& path, FolderSet& seen)
{
    if (!fs::CanEnter(path)) {
        ReportBadFolder(path);
        return;
    }

    std::vector<CString> children;
    BOOL bFailed = FALSE;
    fs::FindData entry;
    fs::FindHandle search = fs::FindFirst(fs::JoinPath(path, "*"), &entry, &bFailed);
    if (search != fs::kNoSearch) {
        do {
            if (fs::IsSubfolder(entry))
                children.push_back(fs::JoinPath(path, entry.cFileName));
        } while (fs::FindNext(search, &entry));
        bFailed = fs::FindFailed(search);
        fs::FindClose(search);
    }
    if (bFailed)
        ReportBadFolder(path);

    for (const CString& child : children) {
        if (StopRequested())
            return;
        fs::FolderId id;
        if (fs::GetFolderId(child, &id) && !seen.insert(id).second)
            continue;
        m_subfolders.Add(child);
        CollectBelow(child, seen);
    }
}
