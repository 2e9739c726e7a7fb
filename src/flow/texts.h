#pragma once
// The program's fixed texts, written once in UTF-8. The form converts them to
// its code page (GBK, or Big5 on a traditional-Chinese system) before use.
#include <array>
#include <string_view>

namespace xq::texts {

inline constexpr std::string_view Title = "Qarvel中国象棋 V1.25版";
inline constexpr std::string_view HintPrefix = "提示>:";
inline constexpr std::string_view MachineName = "本机名称: ";
inline constexpr std::string_view NoAddress = "无网络";

// Command labels.
inline constexpr std::string_view NewGame = "新局";
inline constexpr std::string_view StartGame = "开战";
inline constexpr std::string_view Draw = "和棋";
inline constexpr std::string_view Settings = "设置";
inline constexpr std::string_view Repent = "悔棋";
inline constexpr std::string_view Resign = "认输";
inline constexpr std::string_view End = "结束";
inline constexpr std::string_view Next = "下回合";
inline constexpr std::string_view Back = "上回合";
inline constexpr std::string_view Read = "读   入";
inline constexpr std::string_view ChooseBook = "选书";
inline constexpr std::string_view Vs = "VS";

// Time controls and their clocks.
inline constexpr std::string_view ByoYomiClock = "读秒 ";
inline constexpr std::string_view RedFlagFell = "红方超时。";
inline constexpr std::string_view BlackFlagFell = "黑方超时。";
inline constexpr std::string_view FlagLoss = "超时一方判负。";
inline constexpr std::string_view FlagDraw = "对方已无可以将死的子力，判和。";
inline constexpr std::string_view ClockAgreed = "本局时限：";
inline constexpr std::string_view PeerWithoutClock = "对方版本较旧，不认时限：本局不限时。";
inline constexpr std::string_view PeerWithoutRules =
    "对方版本较旧，不认亚洲棋规：本局按本程序规则。";
inline constexpr std::string_view RulesAgreed = "本局棋规：";
inline constexpr std::string_view PeerTimeImpossible = "对方报来的用时不合时限，不予理会。";
// The mode dialog's time control.
inline constexpr std::string_view ClockGroup = "时限";
inline constexpr std::string_view ClockCustom = "自定义";
inline constexpr std::array<std::string_view, 3> ClockKinds{"不限时", "每步加秒", "读秒"};
inline constexpr std::string_view ClockMinutes = "分";
inline constexpr std::string_view ClockSeconds = "秒";
inline constexpr std::string_view ClockPeriods = "次";

// Pages.
inline constexpr std::string_view PagePlay = "对战";
inline constexpr std::string_view PageStudy = "研究室";
inline constexpr std::string_view PageAbout = "关于";

// Names.
inline constexpr std::string_view RedSide = "红方";
inline constexpr std::string_view BlackSide = "黑方";
inline constexpr std::string_view Computer = "计算机";
inline constexpr std::string_view LonelyMaster = "寂寞高手";
inline constexpr std::string_view LonelySeeker = "孤独求败";
inline constexpr std::string_view QuietWatcher = "观棋要语";

// Start-up tips.
inline constexpr std::string_view StartTips[] = {
    "选择【新局】进行对战方式选择;", "点击【研究室】->【选书】研究棋谱;", "按ESC键程序最小化;",
    "可在【设置】中去掉该类信息提示;", "更多帮助按F1看帮助文件。"};

// Tips of the ways of play.
inline constexpr std::string_view ComputerTips[] = {
    "现在处于人机对战状态:...", "点击【开战】前可以进行让子、续盘和摆局等操作；",
    "人机对战智能还比较弱，以后会慢慢改进的;", "点击【开战】开始对战!"};
inline constexpr std::string_view SameMachineTips[] = {
    "现在处于同机对战状态:...",
    "点击【开战】前可以进行让子、续盘、交换棋子和摆局等操作；摆好局势后点击开战就可进行对战.",
    "双方交替轮流走子!"};

inline constexpr std::string_view SetupWrong = "摆局不对,红方不能第一步就吃掉对方老将!";
inline constexpr std::string_view SetupDone = "摆局结束,红先!";

// Arrangements before the start: the board's right-click menu, the set-up
// menu and their hints.
inline constexpr std::string_view SwapMenu = "交换棋子";
inline constexpr std::string_view ResumeMenu = "续盘";
inline constexpr std::string_view HandicapMenu = "让掉";
inline constexpr std::string_view HandicapAgainMenu = "重来让子";
inline constexpr std::string_view SetupMenu = "摆局";
inline constexpr std::string_view SetupReadMenu = "读入";
// The set-up menu's submenus, in the order chariot, horse, cannon, elephant,
// advisor, soldier.
inline constexpr std::string_view SetupPieceMenus[] = {"车", "马", "炮", "相", "士", "兵"};
inline constexpr std::string_view SetupTips[] = {
    "现在处于摆局状态...",
    "在相应的位置点击右键摆放棋子；棋子可以被拖动；不用的棋子拖到棋盘外面;"
    "联机对战时要对方同意才能开始摆局.",
    "将我方老将拖动到对方的半边棋盘来进行交换棋子(同时表示开战)；点击开战就可结束摆局进行对战."};
inline constexpr std::string_view RecordFileWrong = "象棋文件错误？";
// Positions and games through the clipboard, and files dropped on the window.
inline constexpr std::string_view CopyFenMenu = "复制局面(FEN)";
inline constexpr std::string_view PasteFenMenu = "粘贴局面(FEN)";
inline constexpr std::string_view CopyPgnMenu = "复制棋谱(PGN)";
inline constexpr std::string_view FenCopied = "局面已复制到剪贴板。";
inline constexpr std::string_view PgnCopied = "棋谱已复制到剪贴板。";
inline constexpr std::string_view NoFenToPaste = "剪贴板里没有可用的局面(FEN)：";
inline constexpr std::string_view PastedBlackToMove = "局面已粘贴；摆局结束后仍由红方先走。";
// The review window ("复盘分析"): a copy of a game stepped through, with
// variations, comments, marks and the engine's analysis.
inline constexpr std::string_view ReviewMenu = "复盘";
inline constexpr std::string_view ReviewTitle = "复盘分析";
inline constexpr std::string_view ReviewOpen = "打开";
inline constexpr std::string_view ReviewTurn = "翻转";
inline constexpr std::string_view ReviewAnalyse = "分析";
inline constexpr std::string_view ReviewWholeGame = "全局分析";
inline constexpr std::string_view ReviewPromote = "提升变着";
inline constexpr std::string_view ReviewDelete = "删除";
inline constexpr std::string_view ReviewSecondsPerMove = "每步秒数";
inline constexpr std::string_view ReviewCommentHint = "这步棋的注释";
inline constexpr std::string_view ReviewStartRow = "开局";
inline constexpr std::string_view ReviewBetterMove = "更好的是";
inline constexpr std::string_view ReviewNoAnalyser = "没有可用的分析引擎。";
inline constexpr std::string_view ReviewDepth = "深度";
inline constexpr std::string_view ReviewSpeed = "节点/秒";
inline constexpr std::string_view ReviewMate = "杀";
inline constexpr std::string_view ReviewNoMove = "无着可走，对局已结束。";
inline constexpr std::string_view ReviewUnsaved = "复盘已修改，要保存吗？";
inline constexpr std::string_view ReviewNotNow = "网络对局进行中不能复盘，对局结束后再复盘。";
inline constexpr std::string_view ReviewOpenFailed = "打不开这个棋谱：";
inline constexpr std::string_view ReviewSaveFailed = "保存失败：";
inline constexpr std::string_view ReviewFilter = "棋谱 (*.pgn *.cnc *.xqf *.fen);;所有文件 (*)";
inline constexpr std::string_view ReviewSaveFilter = "PGN 棋谱 (*.pgn)";
inline constexpr std::string_view ReviewDone = "全局分析完成，标出问题着法：";
inline constexpr std::string_view ReviewCancelled = "全局分析已取消，已标出的保留：";
inline constexpr std::string_view ReviewBusy = "全局分析进行中。";
inline constexpr std::string_view NoDropNow = "对局中不能打开棋谱文件。";
inline constexpr std::string_view ChooseGameTitle = "选择对局";
inline constexpr std::string_view ChooseGamePrompt = "文件中有几局棋，请输入要打开的一局的序号";

// Closing and leaving.
inline constexpr std::string_view ReallyLeave = "真的要走了?";
inline constexpr std::string_view ReallyQuitGame = "真的要退出对战?";
inline constexpr std::string_view PleaseConfirm = "请确定";
inline constexpr std::string_view Really = "真的!";
inline constexpr std::string_view Mistake = "按错了";
inline constexpr std::string_view YouLeft = "自己走了.";

// Results.
inline constexpr std::string_view ReallyDraw = "真的要和棋吗？";
inline constexpr std::string_view Handshake = "双方握手言和！";
inline constexpr std::string_view ReallyResign = "真的要认输?";
inline constexpr std::string_view ResignHint = "革命尚未成功,同志仍需努力";
inline constexpr std::string_view YouLost = "自己失败了，继续努力！";
inline constexpr std::string_view YouWon = "对方输了，呵呵！";
inline constexpr std::string_view SaveGame = "保存该对局吗?";
inline constexpr std::string_view SaveFailed =
    "对局没有保存：文件无法写入，请换一个文件名或目录再试。";
inline constexpr std::string_view SaveMenu = "保存";
inline constexpr std::string_view ComputerWon = "计算机赢了!再来一局？";
inline constexpr std::string_view HumanWon = "你赢了!再来一局？";

// The research room.
inline constexpr std::string_view PickBookTip = "点击【选书】来选择棋谱。";
inline constexpr std::string_view StudyTips[] = {"可以【自己走试试】!", "双击棋盘获得走棋提示!",
                                                 "上下箭头可控制上下回合!",
                                                 "点右键保存当前棋面可用于摆局!"};
inline constexpr std::string_view RecordEnded = "该棋局到此结束！";
inline constexpr std::string_view RecordFaulty = "该对局有误,请写信告诉我.";
inline constexpr std::string_view WrongGuess = "走的不对，再想想？";
inline constexpr std::string_view ChoicesLead = "有以下";
inline constexpr std::string_view ChoicesTail = "种应招,希望它走:";
inline constexpr std::string_view BookMovesHere = "可以走以下走法：";
inline constexpr std::string_view ReplayTip = "用'同机对战'的'续盘'功能可以更好地进行研究!";

// Chat input.
inline constexpr std::string_view TalkTip = "输入谈话内容，回车即可";
inline constexpr std::string_view TalkPhrases[] = {"快点走！", "你已经溃不成军了，亮白旗投降吧！",
                                                   "刚才只是让你的，别太得意了！",
                                                   "呵呵，没想到此高招吧？", "Zzzzz...."};

// The frame's buttons and the about page.
inline constexpr std::string_view HelpTip = "帮助";
inline constexpr std::string_view MinimiseTip = "最小化";
inline constexpr std::string_view CloseTip = "关闭";
inline constexpr std::string_view AuthorLine = "作者: Qarvel 开发组";
inline constexpr std::string_view HomePageLabel = "我的主页:";
inline constexpr std::string_view MailLabel = "给我写信：";
// The self-scrolling text: a greeting, then bulleted lines of thanks.
inline constexpr std::string_view AboutGreeting = "大家好";
inline constexpr std::string_view AboutThanks[] = {
    "感谢每一位与我们对弈、为我们挑错的棋友。", "感谢自由软件社区提供的工具与字体。",
    "网络对战、人机对战、同机对战，研究室里有九本棋谱。", "按F1看帮助，按F12开关走棋声音。",
    "祝大家下棋愉快！"};

// The tray icon: its menu and the note under the title in its tool tip.
inline constexpr std::string_view TrayRestore = "最大化";
inline constexpr std::string_view TrayQuit = "退出";
inline constexpr std::string_view TrayNote = "Qarvel 开发组 作品";

// The settings dialog (its title is the label "设置").
inline constexpr std::string_view SoundBox = "走棋声音提示(F12)";
inline constexpr std::string_view MusicBox = "背景音效";
inline constexpr std::string_view HintBox = "信息提示";
inline constexpr std::string_view BoardColour = "棋盘颜色...";
inline constexpr std::string_view Defaults = "默认值";
// "高级"'s engine: its program, chosen with a file dialog, threads and table.
inline constexpr std::string_view EngineLabel = "高级引擎";
inline constexpr std::string_view EngineBrowse = "...";
inline constexpr std::string_view EngineTip =
    "UCI或UCCI象棋引擎程序, 可带参数; 留空为Fairy-Stockfish";
inline constexpr std::string_view EngineChooseTitle = "选择高级引擎程序";
inline constexpr std::string_view EngineThreadsLabel = "线程";
inline constexpr std::string_view EngineHashLabel = "哈希(MB)";
// A threads or table box at 0: the engine keeps its own value.
inline constexpr std::string_view EngineOwnValue = "引擎默认";

// Buttons and filters of the dialogs.
inline constexpr std::string_view Ok = "确定";
inline constexpr std::string_view Cancel = "取消";
inline constexpr std::string_view Yes = "是";
inline constexpr std::string_view No = "否";
inline constexpr std::string_view RecordFilter = "中国象棋文件(*.cnc)";
inline constexpr std::string_view PgnFilter = "PGN棋谱(*.pgn)";
inline constexpr std::string_view AnyRecordFilter = "象棋棋谱(*.cnc *.pgn *.xqf *.fen)";
inline constexpr std::string_view AllFilesFilter = "所有文件(*)";

// The mode dialog.
inline constexpr std::string_view ModeNetwork = "网络对战";
inline constexpr std::string_view ModeComputer = "人机对战";
inline constexpr std::string_view ModeSameMachine = "同机对战";
inline constexpr std::string_view ModeRoleGroup = "做为何方?";
inline constexpr std::string_view ModeServer = "摆擂(红方)";
inline constexpr std::string_view ModeClient = "攻擂(黑方)";
inline constexpr std::string_view ModeWatcher = "旁观";
inline constexpr std::string_view ModeLevelGroup = "智能";
inline constexpr std::string_view LevelNames[] = {"初级", "中级", "高级"};
// Beside "计算机" during a game against the computer, by level.
inline constexpr std::string_view LevelCaptions[] = {"(初级)", "(中级)", "(高级)"};
// The tool tip of a "高级" that cannot be chosen, and the hint when its engine fails.
inline constexpr std::string_view TopLevelMissing =
    "没有找到高级引擎。请安装: sudo apt-get install fairy-stockfish, "
    "或在【设置】中选择UCI/UCCI引擎";
inline constexpr std::string_view TopLevelFellBack = "高级引擎无法运行, 本局由中级代走。";
// The hint when "高级"'s engine fails, by what went wrong.
inline constexpr std::string_view TopLevelNotStarted = "高级引擎无法执行, 本局由中级代走。";
inline constexpr std::string_view TopLevelDied = "高级引擎意外退出, 本局由中级代走。";
inline constexpr std::string_view TopLevelNoAnswer = "高级引擎没有回应, 本局由中级代走。";
inline constexpr std::string_view TopLevelNotAnEngine =
    "所选程序不是象棋引擎(UCI/UCCI), 本局由中级代走。";
inline constexpr std::string_view TopLevelBadMove = "高级引擎没有给出合规的走法, 本局由中级代走。";
// "提示": the best move for the side to move, from one second of "中级".
inline constexpr std::string_view TiShi = "提示";
inline constexpr std::string_view TiShiSaid = "建议走: ";
inline constexpr std::string_view TiShiComment = "提示: ";
inline constexpr std::string_view TiShiNoMove = "已无棋可走, 没有提示。";
inline constexpr std::string_view TiShiRefused = "只在与电脑对弈或双人同机、轮到你走时才有提示。";
// Analysis by "高级"'s engine, when "中级" stands in for it.
inline constexpr std::string_view AnalysisWithoutEngine = "未找到高级引擎, 由中级分析。";
inline constexpr std::string_view AnalysisEngineFailed = "高级引擎出错, 由中级分析。";
inline constexpr std::string_view ModeNoteGroup = "说明";
inline constexpr std::string_view ModeNote =
    "也就是双方在\n同一个机子上\n轮流交替下棋\n可用于研究棋\n谱!";
inline constexpr std::string_view ModeNameLabel = "尊姓大名？";

// Network play.
inline constexpr std::string_view ServerTips[] = {
    "自己作为擂主进行对战！",
    "点击【开战】前可以进行交换棋子、让子、续盘和摆局等操作；但要经过对方的同意！",
    "可在右边进行聊天(输入内容后回车).", "点【开战】就可进行对战!"};
inline constexpr std::string_view ClientTip = "自己作为攻擂者进行网络对战！";
inline constexpr std::string_view WatcherTips[] = {"自己作为旁观者进行网络对战！",
                                                   "作为旁观者只能观看和参与聊天！"};
inline constexpr std::string_view HostAddressTitle = "请输入主机地址";
inline constexpr std::string_view HostAddressPrompt = "地址或名称:";
inline constexpr std::string_view SelfInterrupted = "自己中断连接.";
inline constexpr std::string_view PortPrefix = "端口";
inline constexpr std::string_view PortUnavailable = "无法打开，不能摆擂：";
inline constexpr std::string_view PortInUse = "另一个程序正占用该端口。";
inline constexpr std::string_view PortDenied = "没有使用该端口的权限。";
inline constexpr std::string_view OldPeer = "对方为1.20前的老版本,中断连接!";
inline constexpr std::string_view Joined = "加入！";
inline constexpr std::string_view JoinedAsWatcher = "作为旁观者进入！";
inline constexpr std::string_view AlreadyThere = "已在.";
inline constexpr std::string_view Self = "自己";
inline constexpr std::string_view WatchingJoined = "旁观加入.";
inline constexpr std::string_view WatcherJoined = "旁观加入";
inline constexpr std::string_view HaveOne = "但已经有攻擂者了,自己可以作为旁观者加入!";
inline constexpr std::string_view NotBegun = "还没有开战，不能旁观。";
inline constexpr std::string_view WatcherWord = "旁观者";
inline constexpr std::string_view LeftFull = "走了。";
inline constexpr std::string_view LeftDot = "走了.";
inline constexpr std::string_view GameOverLeft = "走了。棋局结束。";
inline constexpr std::string_view Quit = "退出了.";
inline constexpr std::string_view NetworkGameTip =
    "对战当中可进行悔棋、保存对局、和棋、认输和聊天等操作。";
inline constexpr std::string_view PeerMoveDropped = "对方发来的走法不合规则或不该对方走，已忽略。";

// Questions and answers between the players.
inline constexpr std::string_view AskTakeBack = "想悔棋,行不行?";
inline constexpr std::string_view TakeBackRefused = "不同意悔棋。";
inline constexpr std::string_view AskDraw = "想和棋,行不行？";
inline constexpr std::string_view DrawRefused = "对方不同意和棋.";
inline constexpr std::string_view PeerResigned = "认输,自己获胜!";
inline constexpr std::string_view AskSwap = "想交换棋子,行不行？";
inline constexpr std::string_view SwapRefused = "不同意交换棋子！";
inline constexpr std::string_view AskHandicap = "让子如棋所示,OK？";
inline constexpr std::string_view PeerStarted = "已经开始...";
inline constexpr std::string_view BattleBegins = "楚汉大战开始，红先!";
inline constexpr std::string_view BattleBeginsRedBlack = "楚汉大战开始，红先黑后!";
inline constexpr std::string_view WaitPeerStart = "等待对方开始....";
inline constexpr std::string_view HandicapRefused = "不同意你让子！";
inline constexpr std::string_view BadResumeFile = "中国象棋文件错误？";
inline constexpr std::string_view AskResume = "想续盘如棋所示，OK?";
inline constexpr std::string_view ResumeRefused = "不同意继续该局！";
inline constexpr std::string_view AskSetup = "想摆个棋局下棋,ok?";
inline constexpr std::string_view WaitPeerSetup = "等待对方摆局完成......";
inline constexpr std::string_view SetupAgreed = "对方同意你摆局!";
inline constexpr std::string_view SetupRefused = "对方不同意你摆局!";
inline constexpr std::string_view WaitAnswer = "等待对方的答复...";
inline constexpr std::string_view WaitResponse = "等待对方的回应...";

// The tally.
inline constexpr std::string_view ZhanKuang = "战况";
inline constexpr std::string_view TallyText = "联网对战: 胜 ";
inline constexpr std::string_view TallyLoss = "  负 ";
inline constexpr std::string_view TallyDraw = "  和 ";
inline constexpr std::string_view TallyTitle = "战报";
inline constexpr std::string_view TallyButton = "知道了";

// The connecting dialog.
inline constexpr std::string_view WaitingTitle = "Qarvel中国象棋1.25版";
inline constexpr std::string_view WaitingText = "与对方的连接中...(可按Esc键中断)";

// Files numbered from the bottom side's right.
inline constexpr std::string_view BottomFileNumbers[] = {"九", "八", "七", "六", "五",
                                                         "四", "三", "二", "一"};

// Network play: a join that fails, what watchers see at a game's end, names.
namespace net {
inline constexpr std::string_view JoinFailed = "无法连接主机";
inline constexpr std::string_view ReasonRefused = "：对方拒绝连接，该地址上没有人摆擂。";
inline constexpr std::string_view ReasonNoSuchHost = "：找不到这个主机名称。";
inline constexpr std::string_view ReasonTimedOut = "：连接超时，对方没有回应。";
inline constexpr std::string_view ReasonUnreachable = "：网络不通，到不了该地址。";
inline constexpr std::string_view ReasonOther = "：连接出错。";
inline constexpr std::string_view Resigned = "认输,";
inline constexpr std::string_view Mated = "被将死,";
inline constexpr std::string_view LostOnTime = "超时,";
inline constexpr std::string_view Wins = "获胜!";
} // namespace net

// Kept apart for the faults a new user met: the set-up check, the mode
// dialog's notes, the chat box's limit and the help window.
inline constexpr std::string_view SetupKingsFacing = "摆局不对,将帅不能照面!";
inline constexpr std::string_view ModeNoteNetwork =
    "和别人联网下棋：摆擂等人挑战，攻擂去挑战，或旁观。";
inline constexpr std::string_view ModeNoteComputer = "和计算机下棋；它的水平在“智能”中选择。";
inline constexpr std::string_view TalkTooLong = "一句话最多100个字。";
inline constexpr std::string_view HelpTitle = "帮助";
inline constexpr std::string_view HelpBack = "后退";
inline constexpr std::string_view HelpForward = "前进";
inline constexpr std::string_view HelpContents = "目录";
inline constexpr std::string_view HelpMissing = "找不到帮助文件：";

// Why a move or a placing is refused, and the computer's say on a draw.
inline constexpr std::string_view RefusedNotAMove = "棋子不能这样走。";
inline constexpr std::string_view RefusedExposesKing = "不能送将。";
inline constexpr std::string_view RefusedIgnoresCheck = "正被将军，必须应将。";
inline constexpr std::string_view RefusedRepetition = "长打禁着：不能第四次往返。";
inline constexpr std::string_view RefusedPieceLimit = "这种棋子已经摆满了。";
inline constexpr std::string_view RefusedPieceSquare = "这个棋子不能摆在这里。";
inline constexpr std::string_view ComputerJudgesDrawBox = "计算机判断和棋";
inline constexpr std::string_view ComputerRefusesDraw = "计算机不同意和棋。";

// The rules of games against the computer and at one machine, and the
// rulings of the Asian rules that end a game: a side's name, then the
// ruling ("红方长将，判负。", "黑方长捉红车，判负。").
inline constexpr std::string_view RulesLabel = "棋规";
inline constexpr std::string_view ProgramRules = "本程序规则";
inline constexpr std::string_view AsianRules = "亚洲棋规";
inline constexpr std::string_view RulingPerpetualCheck = "长将，判负。";
inline constexpr std::string_view RulingChases = "长捉";
inline constexpr std::string_view RulingCheckAndChase = "一将一捉";
inline constexpr std::string_view RulingLoses = "，判负。";
inline constexpr std::string_view RulingRepetition = "双方不变作和。";
inline constexpr std::string_view RulingMoveLimit = "六十回合无吃子，判和。";
inline constexpr std::string_view RulingNoAttackers = "双方均无进攻子力，判和。";
// Piece names by kind (soldier, advisor, elephant, horse, cannon, chariot),
// each side's own, after the side's one-character name.
inline constexpr std::string_view RedShort = "红";
inline constexpr std::string_view BlackShort = "黑";
inline constexpr std::string_view RedPieceNames[] = {"兵", "仕", "相", "马", "炮", "车"};
inline constexpr std::string_view BlackPieceNames[] = {"卒", "士", "象", "马", "炮", "车"};

// The window's view of the board: turned, its look, the move list, and moves
// typed in the chat box ("/炮二平五", "/h2e2", "/C2.5").
inline constexpr std::string_view TurnBoardMenu = "翻转棋盘";
inline constexpr std::string_view MoveListMenu = "着法列表";
inline constexpr std::string_view MoveListTitle = "本局着法";
inline constexpr std::string_view MoveListEmpty = "还没有走棋。";
inline constexpr std::string_view RiverLeft = "楚河";
inline constexpr std::string_view RiverRight = "汉界";
inline constexpr std::string_view PieceLookLabel = "棋子样式";
inline constexpr std::string_view PieceLookCarved = "木刻";
inline constexpr std::string_view PieceLookOutlined = "描边";
inline constexpr std::string_view LanguageLabel = "语言";
inline constexpr std::string_view LanguageAuto = "跟随系统";
inline constexpr std::string_view LanguageChinese = "中文";
inline constexpr std::string_view LanguageEnglish = "English";
inline constexpr std::string_view TypedMoveNotYourTurn = "现在不是你走棋。";
inline constexpr std::string_view TypedMoveNoGame = "对局开始后才能输入着法。";
inline constexpr std::string_view TypedMoveUnreadable =
    "看不懂这步棋，请这样输入：/炮二平五、/h2e2 或 /C2.5。";
inline constexpr std::string_view TypedMoveRefused = "这步棋不能走：";

} // namespace xq::texts
