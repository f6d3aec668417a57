/*
 * Holds the single table of qzsettings' fourteen commands, which the parser, the help and the bash
 * completion all read, so a row added here appears in all three. Each row fills Command's fields
 * in declaration order: the name, the synopsis, the operand names, the count of required operands,
 * the Settings fields of the command's own options, the summary, the help paragraphs, the example
 * lines, the check function or nullptr, and the run function. The check and run functions come
 * from the included headers; this file only binds them to their rows.
 */
#include "Command.h"
#include "HistoryCommand.h"
#include "HistoryVersionsCommand.h"
#include "InitCommand.h"
#include "ListCommand.h"
#include "Operations.h"
#include "PushCommand.h"
#include "StatusCommand.h"

namespace qzsettings {

// The table is built on the first call as a function-local static, and every later call returns
// the same vector. Row order is the order in which the completion script lists the command names.
const std::vector<Command>& Commands()
{
    // The operand names and the required count together set the accepted range, which
    // CheckOperands tests. upload names two operands and requires 2, so "upload a.ini" fails with
    // "upload: missing FILE_PATH_NAME". download names one and requires 0, so it takes none or
    // one, and a second operand gives "unexpected argument". Options are named by the Settings
    // field they fill: &Settings::json is one option, --json, shared by list, status and history.
    // The doubled backslashes are C++ escapes, so help prints single ones.
    static const std::vector<Command> commands{
        {"init",
         "init [--per-user-access [--admin-role NAME]]",
         {},
         0,
         {&Settings::perUserAccess, &Settings::adminRole},
         "create the UserSettings table if it is missing",
         "Opens the database and creates the table UserSettings when it is missing. Every other\n"
         "command does the same on first use, so init only prepares an empty database. A new\n"
         "SQLite file is made readable by its owner alone (0600), or by the group too (0660) when\n"
         "the umask lets the group write (umask 002 or 007).\n"
         "With --per-user-access, on a PostgreSQL server, run by the tables' owner or a superuser:\n"
         "each role sees and changes only the settings of the user named like it, and members of\n"
         "the administrators' role (--admin-role, default qz_admin, made when missing) see and\n"
         "change every user's. Contents stored before go to their users' roles where those exist;\n"
         "init says which users have no role yet. Running it again is safe. SQLite refuses it:\n"
         "there the file's permissions are the boundary.",
         "qzsettings --db /srv/pdm/pdm.db init\n"
         "qzsettings --db postgresql://pdm@dbhost/pdm init\n"
         "qzsettings --db postgresql://postgres@dbhost/pdm init --per-user-access --admin-role pdm_admins",
         CheckInit,
         RunInit},
        {"upload",
         "upload LOCAL_FILE FILE_PATH_NAME [--remark TEXT]",
         {"LOCAL_FILE", "FILE_PATH_NAME"},
         2,
         {&Settings::remark},
         "store a local file as one of the user's settings",
         "Stores LOCAL_FILE in the database under FILE_PATH_NAME for the user (--log-name, else\n"
         "the logged-on user). FILE_PATH_NAME is the file's place relative to the application\n"
         "folder, its parts separated by backslashes; downloads write the file back there.\n"
         "When the user already has a stored file of that name, the tool asks before overwriting\n"
         "it (see --yes and --no). An overwrite keeps the stored remark and clears the computers'\n"
         "marks, so that every computer downloads the new content at its next sync.",
         "qzsettings --user bob upload ~/editor.ini 'Settings\\bob\\editor.ini' --remark 'editor colours'\n"
         "qzsettings --yes --log-name bob upload ./toolbar.xml 'Settings\\bob\\toolbar.xml'",
         nullptr,
         RunUpload},
        {"download",
         "download [FILE_PATH_NAME [--to LOCAL_FILE]]",
         {"FILE_PATH_NAME"},
         0,
         {&Settings::to},
         "write the user's stored settings to this computer",
         "Without FILE_PATH_NAME: the full download. Empties the user settings folder\n"
         "(APPLICATION_FOLDER/Settings/USER) and writes every stored file of the user to its place\n"
         "below the application folder. It does not mark the computer: run mark after it, or use\n"
         "sync, which does both. Fails (exit status 1) when any file could not be written. A file\n"
         "whose upload never finished is left out, with a message. A file changed here since this\n"
         "computer last held it is first copied to APPLICATION_FOLDER/.qzsettings/kept/USER/TIME,\n"
         "and the output says where.\n"
         "With FILE_PATH_NAME: writes that one stored file to its place below the application\n"
         "folder, making the folders on the way (never through a link), or to LOCAL_FILE with --to.",
         "qzsettings --user bob download\n"
         "qzsettings --log-name bob download 'Settings\\bob\\editor.ini' --to /tmp/editor.ini",
         CheckDownload,
         RunDownload},
        {"mark",
         "mark",
         {},
         0,
         {},
         "record that this computer holds the user's settings",
         "Adds this computer's name (--machine) to the list of computers on every stored file of\n"
         "the user. check and sync read these marks. Refused (exit status 1) while this computer\n"
         "does not hold every stored file as it is stored: download first.",
         "qzsettings --user bob --machine beta mark",
         nullptr,
         RunMark},
        {"unmark",
         "unmark",
         {},
         0,
         {},
         "remove this computer's mark from the user's settings",
         "Removes this computer's name from the list of computers on every stored file of the\n"
         "user, so that the next sync on this computer downloads them again.",
         "qzsettings --user bob --machine beta unmark",
         nullptr,
         RunUnmark},
        {"check",
         "check",
         {},
         0,
         {},
         "tell whether this computer holds the user's settings",
         "Prints 'loaded' (exit status 0) when every stored file of the user carries this\n"
         "computer's mark and the user settings folder exists; else prints 'not loaded' (exit\n"
         "status 1).",
         "qzsettings --user bob --machine beta check\n"
         "qzsettings --user bob check >/dev/null || echo 'settings missing here'",
         nullptr,
         RunCheck},
        {"remove",
         "remove (FILE_PATH_NAME | --all) --log-name NAME",
         {"FILE_PATH_NAME"},
         0,
         {&Settings::all},
         "delete stored settings from the database",
         "Deletes the user's stored file FILE_PATH_NAME, or with --all every stored file of the\n"
         "user. Files on the computers stay. The user must be named with --log-name: removal never\n"
         "falls back to the logged-on user, and without --log-name it fails (exit status 1).",
         "qzsettings --log-name bob remove 'Settings\\bob\\editor.ini'\n"
         "qzsettings --log-name bob remove --all",
         CheckRemove,
         RunRemove},
        {"list",
         "list [--json]",
         {},
         0,
         {&Settings::json},
         "show the user's stored settings and the computers that hold them",
         "One line per stored file of the user: its ID, its file path name, its size in bytes, the\n"
         "computers that marked it as downloaded, and its remark. With --json: an array of objects\n"
         "with the keys id, file_path_name, size, computers, remark, hash and upload_finished\n"
         "(false for a file whose upload never finished).",
         "qzsettings --user bob list\n"
         "qzsettings --log-name bob list --json",
         nullptr,
         RunList},
        {"sync",
         "sync",
         {},
         0,
         {},
         "what the client does at log-on: download and mark unless loaded",
         "Runs check; when this computer does not hold the user's settings, runs the full download\n"
         "and, when every file was written, mark. A file changed here since this computer last\n"
         "held it is copied first, as the download does it. Exit status 0 when the settings are\n"
         "loaded here at the end. push is the other half, for log-off.",
         "qzsettings --user bob --machine beta sync",
         nullptr,
         RunSync},
        {"push",
         "push [--dry-run]",
         {},
         0,
         {&Settings::dryRun},
         "upload what changed here: the other half of roaming",
         "Uploads every file of the user settings folder that changed here since this computer\n"
         "last downloaded or uploaded it ('changed here' in status), and every file that is only\n"
         "here, through the same upload as the upload command: the stored remark stays, the\n"
         "replaced content is kept as a version, and every computer's mark goes, so that the\n"
         "others download the new content at their next sync. The overwrite question is answered\n"
         "Yes (--no answers it No). A file that changed both here and on another computer is\n"
         "never overwritten: push names it and exits with status 1; compare the two and upload\n"
         "the one to keep. Files deleted here stay stored (remove removes them). With --dry-run,\n"
         "push lists what it would upload and uploads nothing. A log-off step runs push.",
         "qzsettings --user bob push --dry-run\n"
         "qzsettings --user bob push",
         nullptr,
         RunPush},
        {"status",
         "status [--json]",
         {},
         0,
         {&Settings::json},
         "compare this computer's copies with the stored settings, without downloading",
         "Hashes the local copy of every stored file of the user and compares it with the hash\n"
         "stored with the file and with the one this computer last downloaded or uploaded (kept in\n"
         "APPLICATION_FOLDER/.qzsettings): 'same'; 'changed here' (edited here, or a link or\n"
         "anything that is not a file); 'changed there' (stored anew by another computer);\n"
         "'changed on both' (both, or this computer has no record of the file); 'missing here'.\n"
         "Entries of the user settings folder that are not stored are 'only here', or 'removed\n"
         "there' when this computer holds them as it last downloaded them; each is named by its\n"
         "own path (links are not followed). Files stored by an older program without a hash are\n"
         "'not checked', a file whose upload never finished is 'unfinished', and a file or folder\n"
         "that cannot be read is 'cannot read', with the reason. Then the copies of local changes\n"
         "that sync or download kept before replacing them: 'kept', with where. Exit status 0 when\n"
         "every file is the same. Run it before a sync that would replace the folder.",
         "qzsettings --user bob status\n"
         "qzsettings --user bob status --json",
         nullptr,
         RunStatus},
        {"history",
         "history FILE_PATH_NAME [--json]",
         {"FILE_PATH_NAME"},
         1,
         {&Settings::json},
         "list the earlier versions of a stored file",
         "An overwrite or a removal keeps the content it replaces as a version of the file (the\n"
         "last 10 by default). Lists them, oldest first: the version number, the hash, the size,\n"
         "when and from which computer that content was stored.",
         "qzsettings --user bob history 'Settings\\bob\\editor.ini'",
         nullptr,
         RunHistory},
        {"restore",
         "restore FILE_PATH_NAME --version N",
         {"FILE_PATH_NAME"},
         1,
         {&Settings::version},
         "make an earlier version of a stored file current again",
         "Stores version N as the file's content: an overwrite like any other, so the content it\n"
         "replaces becomes the newest version and every computer downloads the file again. A file\n"
         "that was removed is stored again.",
         "qzsettings --user bob restore 'Settings\\bob\\editor.ini' --version 3",
         CheckRestore,
         RunRestore},
        {"history-versions",
         "history-versions [N]",
         {"N"},
         0,
         {},
         "show or set how many earlier versions of each stored file are kept",
         "Without N: prints the number of earlier versions that an overwrite or a removal keeps of\n"
         "each stored file (10 unless set). With N, a whole number from 0 to 1000: keeps that many\n"
         "from now on; 0 keeps none. Versions beyond the number go at the file's next overwrite or\n"
         "removal. The number is the row HistoryVersions of the table UserSettingsOptions; a value\n"
         "there that is no such number (another program wrote it) counts as 10, with a warning.",
         "qzsettings history-versions\n"
         "qzsettings --db /srv/pdm/pdm.db history-versions 25",
         CheckHistoryVersions,
         RunHistoryVersions},
    };
    // The reference stays valid for the program's life, which lets the parser keep pointers to
    // rows in ParsedCommand and CommandLine.
    return commands;
}

}  // namespace qzsettings
