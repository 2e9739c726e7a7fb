<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>xq::texts</name>
    <message>
        <source>Qarvel中国象棋 V1.25版</source>
        <translation>Qarvel Chinese Chess V1.25</translation>
    </message>
    <message>
        <source>提示&gt;:</source>
        <translation>Hint&gt;:</translation>
    </message>
    <message>
        <source>本机名称: </source>
        <translation>This machine: </translation>
    </message>
    <message>
        <source>无网络</source>
        <translation>no network</translation>
    </message>
    <message>
        <source>新局</source>
        <translation>New</translation>
    </message>
    <message>
        <source>开战</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>和棋</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>悔棋</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>认输</source>
        <translation>Resign</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>End</translation>
    </message>
    <message>
        <source>下回合</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>上回合</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>读   入</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>选书</source>
        <translation>Books</translation>
    </message>
    <message>
        <source>VS</source>
        <translation>VS</translation>
    </message>
    <message>
        <source>对战</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>研究室</source>
        <translation>Study</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>红方</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>黑方</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>计算机</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>寂寞高手</source>
        <translation>Lonely Master</translation>
    </message>
    <message>
        <source>孤独求败</source>
        <translation>Seeker of Defeat</translation>
    </message>
    <message>
        <source>观棋要语</source>
        <translation>Quiet Watcher</translation>
    </message>
    <message>
        <source>选择【新局】进行对战方式选择;</source>
        <translation>Click [New] to choose how to play;</translation>
    </message>
    <message>
        <source>点击【研究室】-&gt;【选书】研究棋谱;</source>
        <translation>Click [Study] -&gt; [Books] to study recorded games;</translation>
    </message>
    <message>
        <source>按ESC键程序最小化;</source>
        <translation>Esc minimises the program;</translation>
    </message>
    <message>
        <source>可在【设置】中去掉该类信息提示;</source>
        <translation>These hints can be turned off in [Options];</translation>
    </message>
    <message>
        <source>更多帮助按F1看帮助文件。</source>
        <translation>Press F1 for the help page.</translation>
    </message>
    <message>
        <source>现在处于人机对战状态:...</source>
        <translation>Now playing against the computer:...</translation>
    </message>
    <message>
        <source>点击【开战】前可以进行让子、续盘和摆局等操作；</source>
        <translation>Before [Start] you may give a handicap, resume a game or set up a position;</translation>
    </message>
    <message>
        <source>人机对战智能还比较弱，以后会慢慢改进的;</source>
        <translation>The computer is still a modest player and will get better;</translation>
    </message>
    <message>
        <source>点击【开战】开始对战!</source>
        <translation>Click [Start] to begin!</translation>
    </message>
    <message>
        <source>现在处于同机对战状态:...</source>
        <translation>Now playing two at one machine:...</translation>
    </message>
    <message>
        <source>点击【开战】前可以进行让子、续盘、交换棋子和摆局等操作；摆好局势后点击开战就可进行对战.</source>
        <translation>Before [Start] you may give a handicap, resume a game, swap sides or set up a position; then click Start to play.</translation>
    </message>
    <message>
        <source>双方交替轮流走子!</source>
        <translation>The two sides move in turn!</translation>
    </message>
    <message>
        <source>摆局不对,红方不能第一步就吃掉对方老将!</source>
        <translation>Wrong set-up: Red must not be able to take the enemy general at once!</translation>
    </message>
    <message>
        <source>摆局结束,红先!</source>
        <translation>Set-up done, Red moves first!</translation>
    </message>
    <message>
        <source>交换棋子</source>
        <translation>Swap sides</translation>
    </message>
    <message>
        <source>续盘</source>
        <translation>Resume game</translation>
    </message>
    <message>
        <source>让掉</source>
        <translation>Give away</translation>
    </message>
    <message>
        <source>重来让子</source>
        <translation>Handicap again</translation>
    </message>
    <message>
        <source>摆局</source>
        <translation>Set up</translation>
    </message>
    <message>
        <source>读入</source>
        <translation>Open record</translation>
    </message>
    <message>
        <source>车</source>
        <translation>Chariot</translation>
    </message>
    <message>
        <source>马</source>
        <translation>Horse</translation>
    </message>
    <message>
        <source>炮</source>
        <translation>Cannon</translation>
    </message>
    <message>
        <source>相</source>
        <translation>Elephant</translation>
    </message>
    <message>
        <source>士</source>
        <translation>Advisor</translation>
    </message>
    <message>
        <source>兵</source>
        <translation>Soldier</translation>
    </message>
    <message>
        <source>现在处于摆局状态...</source>
        <translation>Now setting up a position...</translation>
    </message>
    <message>
        <source>在相应的位置点击右键摆放棋子；棋子可以被拖动；不用的棋子拖到棋盘外面;联机对战时要对方同意才能开始摆局.</source>
        <translation>Right-click a point to place a piece; pieces can be dragged; drag unused pieces off the board; over the network the opponent must agree to a set-up.</translation>
    </message>
    <message>
        <source>将我方老将拖动到对方的半边棋盘来进行交换棋子(同时表示开战)；点击开战就可结束摆局进行对战.</source>
        <translation>Drag your general into the other half to swap sides (this also starts the game); click Start to finish the set-up and play.</translation>
    </message>
    <message>
        <source>象棋文件错误？</source>
        <translation>Bad record file?</translation>
    </message>
    <message>
        <source>复盘</source>
        <translation>Review</translation>
    </message>
    <message>
        <source>复盘分析</source>
        <translation>Review and analysis</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>翻转</source>
        <translation>Turn</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>全局分析</source>
        <translation>Whole game</translation>
    </message>
    <message>
        <source>提升变着</source>
        <translation>Promote</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>每步秒数</source>
        <translation>Seconds a move</translation>
    </message>
    <message>
        <source>这步棋的注释</source>
        <translation>Comment on this move</translation>
    </message>
    <message>
        <source>开局</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>更好的是</source>
        <translation>Better was </translation>
    </message>
    <message>
        <source>没有可用的分析引擎。</source>
        <translation>No engine is available for analysis.</translation>
    </message>
    <message>
        <source>深度</source>
        <translation>depth</translation>
    </message>
    <message>
        <source>节点/秒</source>
        <translation>nodes/s</translation>
    </message>
    <message>
        <source>杀</source>
        <translation>mate </translation>
    </message>
    <message>
        <source>无着可走，对局已结束。</source>
        <translation>No move left: the game is over.</translation>
    </message>
    <message>
        <source>复盘已修改，要保存吗？</source>
        <translation>The review has changed. Save it?</translation>
    </message>
    <message>
        <source>网络对局进行中不能复盘，对局结束后再复盘。</source>
        <translation>No review during a network game; review it once it has ended.</translation>
    </message>
    <message>
        <source>打不开这个棋谱：</source>
        <translation>Cannot open this record: </translation>
    </message>
    <message>
        <source>保存失败：</source>
        <translation>Saving failed: </translation>
    </message>
    <message>
        <source>棋谱 (*.pgn *.cnc *.xqf *.fen);;所有文件 (*)</source>
        <translation>Records (*.pgn *.cnc *.xqf *.fen);;All files (*)</translation>
    </message>
    <message>
        <source>PGN 棋谱 (*.pgn)</source>
        <translation>PGN records (*.pgn)</translation>
    </message>
    <message>
        <source>全局分析完成，标出问题着法：</source>
        <translation>Whole-game analysis done; moves marked: </translation>
    </message>
    <message>
        <source>全局分析已取消，已标出的保留：</source>
        <translation>Whole-game analysis cancelled; marks kept: </translation>
    </message>
    <message>
        <source>全局分析进行中。</source>
        <translation>The whole-game analysis is running.</translation>
    </message>
    <message>
        <source>选择对局</source>
        <translation>Choose a game</translation>
    </message>
    <message>
        <source>文件中有几局棋，请输入要打开的一局的序号</source>
        <translation>The file holds several games; enter the number of the one to open</translation>
    </message>
    <message>
        <source>真的要走了?</source>
        <translation>Really leave?</translation>
    </message>
    <message>
        <source>真的要退出对战?</source>
        <translation>Really quit the game?</translation>
    </message>
    <message>
        <source>请确定</source>
        <translation>Please confirm</translation>
    </message>
    <message>
        <source>真的!</source>
        <translation>Yes, really!</translation>
    </message>
    <message>
        <source>按错了</source>
        <translation>Oops, no</translation>
    </message>
    <message>
        <source>自己走了.</source>
        <translation>You left.</translation>
    </message>
    <message>
        <source>真的要和棋吗？</source>
        <translation>Really offer a draw?</translation>
    </message>
    <message>
        <source>双方握手言和！</source>
        <translation>The game is drawn!</translation>
    </message>
    <message>
        <source>真的要认输?</source>
        <translation>Really resign?</translation>
    </message>
    <message>
        <source>革命尚未成功,同志仍需努力</source>
        <translation>Not won yet; keep fighting</translation>
    </message>
    <message>
        <source>自己失败了，继续努力！</source>
        <translation>You lost; better luck next time!</translation>
    </message>
    <message>
        <source>对方输了，呵呵！</source>
        <translation>The opponent lost!</translation>
    </message>
    <message>
        <source>保存该对局吗?</source>
        <translation>Save this game?</translation>
    </message>
    <message>
        <source>对局没有保存：文件无法写入，请换一个文件名或目录再试。</source>
        <translation>The game was not saved: the file cannot be written; try another name or folder.</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>计算机赢了!再来一局？</source>
        <translation>The computer won! Another game?</translation>
    </message>
    <message>
        <source>你赢了!再来一局？</source>
        <translation>You won! Another game?</translation>
    </message>
    <message>
        <source>点击【选书】来选择棋谱。</source>
        <translation>Click [Books] to choose a book.</translation>
    </message>
    <message>
        <source>可以【自己走试试】!</source>
        <translation>You may [try your own moves]!</translation>
    </message>
    <message>
        <source>双击棋盘获得走棋提示!</source>
        <translation>Double-click the board for a hint!</translation>
    </message>
    <message>
        <source>上下箭头可控制上下回合!</source>
        <translation>Up and Down step through the moves!</translation>
    </message>
    <message>
        <source>点右键保存当前棋面可用于摆局!</source>
        <translation>Right-click to save this position for a set-up!</translation>
    </message>
    <message>
        <source>该棋局到此结束！</source>
        <translation>The record ends here!</translation>
    </message>
    <message>
        <source>该对局有误,请写信告诉我.</source>
        <translation>This record has a fault; please write to us.</translation>
    </message>
    <message>
        <source>走的不对，再想想？</source>
        <translation>Not the book's move; think again?</translation>
    </message>
    <message>
        <source>有以下</source>
        <translation>There are</translation>
    </message>
    <message>
        <source>种应招,希望它走:</source>
        <translation>replies; which should it play:</translation>
    </message>
    <message>
        <source>可以走以下走法：</source>
        <translation>These moves can be played:</translation>
    </message>
    <message>
        <source>用'同机对战'的'续盘'功能可以更好地进行研究!</source>
        <translation>'Resume game' at one machine is better for studying!</translation>
    </message>
    <message>
        <source>输入谈话内容，回车即可</source>
        <translation>Type a message and press Enter; "/h2e2" plays a move</translation>
    </message>
    <message>
        <source>快点走！</source>
        <translation>Hurry up!</translation>
    </message>
    <message>
        <source>你已经溃不成军了，亮白旗投降吧！</source>
        <translation>Your army is in pieces; raise the white flag!</translation>
    </message>
    <message>
        <source>刚才只是让你的，别太得意了！</source>
        <translation>I let you have that one; don't get cocky!</translation>
    </message>
    <message>
        <source>呵呵，没想到此高招吧？</source>
        <translation>Didn't see that coming, did you?</translation>
    </message>
    <message>
        <source>Zzzzz....</source>
        <translation>Zzzzz....</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>作者: Qarvel 开发组</source>
        <translation>By the Qarvel team</translation>
    </message>
    <message>
        <source>我的主页:</source>
        <translation>Home page:</translation>
    </message>
    <message>
        <source>给我写信：</source>
        <translation>Write to us:</translation>
    </message>
    <message>
        <source>大家好</source>
        <translation>Hello everyone</translation>
    </message>
    <message>
        <source>感谢每一位与我们对弈、为我们挑错的棋友。</source>
        <translation>Thanks to every player who played us and found our faults.</translation>
    </message>
    <message>
        <source>感谢自由软件社区提供的工具与字体。</source>
        <translation>Thanks to the free software community for tools and fonts.</translation>
    </message>
    <message>
        <source>网络对战、人机对战、同机对战，研究室里有九本棋谱。</source>
        <translation>Play over the network, against the computer or at one machine; nine books in the study.</translation>
    </message>
    <message>
        <source>按F1看帮助，按F12开关走棋声音。</source>
        <translation>F1 for help, F12 turns the move sound on or off.</translation>
    </message>
    <message>
        <source>祝大家下棋愉快！</source>
        <translation>Enjoy your games!</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Qarvel 开发组 作品</source>
        <translation>made by the Qarvel team</translation>
    </message>
    <message>
        <source>走棋声音提示(F12)</source>
        <translation>Move sounds (F12)</translation>
    </message>
    <message>
        <source>背景音效</source>
        <translation>Background music</translation>
    </message>
    <message>
        <source>信息提示</source>
        <translation>Hints</translation>
    </message>
    <message>
        <source>棋盘颜色...</source>
        <translation>Board colour...</translation>
    </message>
    <message>
        <source>默认值</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>中国象棋文件(*.cnc)</source>
        <translation>Chinese chess files (*.cnc)</translation>
    </message>
    <message>
        <source>PGN棋谱(*.pgn)</source>
        <translation>PGN games (*.pgn)</translation>
    </message>
    <message>
        <source>象棋棋谱(*.cnc *.pgn *.xqf *.fen)</source>
        <translation>Chess records (*.cnc *.pgn *.xqf *.fen)</translation>
    </message>
    <message>
        <source>所有文件(*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>网络对战</source>
        <translation>Network game</translation>
    </message>
    <message>
        <source>人机对战</source>
        <translation>Against the computer</translation>
    </message>
    <message>
        <source>同机对战</source>
        <translation>Two at one machine</translation>
    </message>
    <message>
        <source>做为何方?</source>
        <translation>Which side?</translation>
    </message>
    <message>
        <source>摆擂(红方)</source>
        <translation>Host (Red)</translation>
    </message>
    <message>
        <source>攻擂(黑方)</source>
        <translation>Challenge (Black)</translation>
    </message>
    <message>
        <source>旁观</source>
        <translation>Watch</translation>
    </message>
    <message>
        <source>智能</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>初级</source>
        <translation>Beginner</translation>
    </message>
    <message>
        <source>中级</source>
        <translation>Intermediate</translation>
    </message>
    <message>
        <source>高级</source>
        <translation>Strong</translation>
    </message>
    <message>
        <source>(初级)</source>
        <translation>(beginner)</translation>
    </message>
    <message>
        <source>(中级)</source>
        <translation>(intermediate)</translation>
    </message>
    <message>
        <source>(高级)</source>
        <translation>(strong)</translation>
    </message>
    <message>
        <source>没有找到高级引擎。请安装: sudo apt-get install fairy-stockfish, 或在【设置】中选择UCI/UCCI引擎</source>
        <translation>No strong engine found. Install one: sudo apt-get install fairy-stockfish, or choose a UCI/UCCI engine in Settings</translation>
    </message>
    <message>
        <source>高级引擎无法运行, 本局由中级代走。</source>
        <translation>The strong engine cannot run; Intermediate plays this game instead.</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>建议走: </source>
        <translation>Suggested move: </translation>
    </message>
    <message>
        <source>提示: </source>
        <translation>Hint: </translation>
    </message>
    <message>
        <source>已无棋可走, 没有提示。</source>
        <translation>No move left: no hint.</translation>
    </message>
    <message>
        <source>只在与电脑对弈或双人同机、轮到你走时才有提示。</source>
        <translation>Hints are given only against the computer or at one machine, on your turn.</translation>
    </message>
    <message>
        <source>未找到高级引擎, 由中级分析。</source>
        <translation>No strong engine found; Intermediate analyses.</translation>
    </message>
    <message>
        <source>高级引擎出错, 由中级分析。</source>
        <translation>The strong engine failed; Intermediate analyses.</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>也就是双方在
同一个机子上
轮流交替下棋
可用于研究棋
谱!</source>
        <translation>Two players
at one machine
take turns;
good for studying
records!</translation>
    </message>
    <message>
        <source>尊姓大名？</source>
        <translation>Your name?</translation>
    </message>
    <message>
        <source>自己作为擂主进行对战！</source>
        <translation>You host the game!</translation>
    </message>
    <message>
        <source>点击【开战】前可以进行交换棋子、让子、续盘和摆局等操作；但要经过对方的同意！</source>
        <translation>Before [Start] you may swap sides, give a handicap, resume a game or set up a position, if the opponent agrees!</translation>
    </message>
    <message>
        <source>可在右边进行聊天(输入内容后回车).</source>
        <translation>Chat on the right (type, then Enter).</translation>
    </message>
    <message>
        <source>点【开战】就可进行对战!</source>
        <translation>Click [Start] to play!</translation>
    </message>
    <message>
        <source>自己作为攻擂者进行网络对战！</source>
        <translation>You challenge the host over the network!</translation>
    </message>
    <message>
        <source>自己作为旁观者进行网络对战！</source>
        <translation>You watch a network game!</translation>
    </message>
    <message>
        <source>作为旁观者只能观看和参与聊天！</source>
        <translation>A watcher can only watch and chat!</translation>
    </message>
    <message>
        <source>请输入主机地址</source>
        <translation>Enter the host's address</translation>
    </message>
    <message>
        <source>地址或名称:</source>
        <translation>Address or name:</translation>
    </message>
    <message>
        <source>自己中断连接.</source>
        <translation>You broke the connection.</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>无法打开，不能摆擂：</source>
        <translation>cannot be opened, no game can be hosted: </translation>
    </message>
    <message>
        <source>另一个程序正占用该端口。</source>
        <translation>another program uses that port.</translation>
    </message>
    <message>
        <source>没有使用该端口的权限。</source>
        <translation>no permission to use that port.</translation>
    </message>
    <message>
        <source>对方为1.20前的老版本,中断连接!</source>
        <translation>The peer runs a version before 1.20; disconnected!</translation>
    </message>
    <message>
        <source>加入！</source>
        <translation>joined!</translation>
    </message>
    <message>
        <source>作为旁观者进入！</source>
        <translation>came in to watch!</translation>
    </message>
    <message>
        <source>已在.</source>
        <translation>is here.</translation>
    </message>
    <message>
        <source>自己</source>
        <translation>You</translation>
    </message>
    <message>
        <source>旁观加入.</source>
        <translation>joined as a watcher.</translation>
    </message>
    <message>
        <source>旁观加入</source>
        <translation>joined as a watcher</translation>
    </message>
    <message>
        <source>但已经有攻擂者了,自己可以作为旁观者加入!</source>
        <translation>but there is a challenger already; you may join as a watcher!</translation>
    </message>
    <message>
        <source>还没有开战，不能旁观。</source>
        <translation>The game has not started; nothing to watch yet.</translation>
    </message>
    <message>
        <source>旁观者</source>
        <translation>Watcher</translation>
    </message>
    <message>
        <source>走了。</source>
        <translation>left.</translation>
    </message>
    <message>
        <source>走了.</source>
        <translation>left.</translation>
    </message>
    <message>
        <source>走了。棋局结束。</source>
        <translation>left. The game is over.</translation>
    </message>
    <message>
        <source>退出了.</source>
        <translation>quit.</translation>
    </message>
    <message>
        <source>对战当中可进行悔棋、保存对局、和棋、认输和聊天等操作。</source>
        <translation>During the game you may undo, save, offer a draw, resign and chat.</translation>
    </message>
    <message>
        <source>对方发来的走法不合规则或不该对方走，已忽略。</source>
        <translation>The opponent's move broke the rules or came out of turn; ignored.</translation>
    </message>
    <message>
        <source>想悔棋,行不行?</source>
        <translation>wants to take a move back. All right?</translation>
    </message>
    <message>
        <source>不同意悔棋。</source>
        <translation>refused the take-back.</translation>
    </message>
    <message>
        <source>想和棋,行不行？</source>
        <translation>offers a draw. All right?</translation>
    </message>
    <message>
        <source>对方不同意和棋.</source>
        <translation>The opponent refused the draw.</translation>
    </message>
    <message>
        <source>认输,自己获胜!</source>
        <translation>resigned; you win!</translation>
    </message>
    <message>
        <source>想交换棋子,行不行？</source>
        <translation>wants to swap sides. All right?</translation>
    </message>
    <message>
        <source>不同意交换棋子！</source>
        <translation>refused to swap sides!</translation>
    </message>
    <message>
        <source>让子如棋所示,OK？</source>
        <translation>offers the handicap shown. OK?</translation>
    </message>
    <message>
        <source>已经开始...</source>
        <translation>has started...</translation>
    </message>
    <message>
        <source>楚汉大战开始，红先!</source>
        <translation>The battle begins, Red moves first!</translation>
    </message>
    <message>
        <source>楚汉大战开始，红先黑后!</source>
        <translation>The battle begins, Red first, then Black!</translation>
    </message>
    <message>
        <source>等待对方开始....</source>
        <translation>Waiting for the opponent to start....</translation>
    </message>
    <message>
        <source>不同意你让子！</source>
        <translation>refused your handicap!</translation>
    </message>
    <message>
        <source>中国象棋文件错误？</source>
        <translation>Bad Chinese chess file?</translation>
    </message>
    <message>
        <source>想续盘如棋所示，OK?</source>
        <translation>wants to resume the game shown. OK?</translation>
    </message>
    <message>
        <source>不同意继续该局！</source>
        <translation>refused to resume that game!</translation>
    </message>
    <message>
        <source>想摆个棋局下棋,ok?</source>
        <translation>wants to set up a position. OK?</translation>
    </message>
    <message>
        <source>等待对方摆局完成......</source>
        <translation>Waiting for the opponent's set-up......</translation>
    </message>
    <message>
        <source>对方同意你摆局!</source>
        <translation>The opponent agreed to your set-up!</translation>
    </message>
    <message>
        <source>对方不同意你摆局!</source>
        <translation>The opponent refused your set-up!</translation>
    </message>
    <message>
        <source>等待对方的答复...</source>
        <translation>Waiting for the opponent's answer...</translation>
    </message>
    <message>
        <source>等待对方的回应...</source>
        <translation>Waiting for the opponent's reply...</translation>
    </message>
    <message>
        <source>战况</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>联网对战: 胜 </source>
        <translation>Network games: won </translation>
    </message>
    <message>
        <source>  负 </source>
        <translation>  lost </translation>
    </message>
    <message>
        <source>  和 </source>
        <translation>  drawn </translation>
    </message>
    <message>
        <source>战报</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Got it</translation>
    </message>
    <message>
        <source>Qarvel中国象棋1.25版</source>
        <translation>Qarvel Chinese Chess 1.25</translation>
    </message>
    <message>
        <source>与对方的连接中...(可按Esc键中断)</source>
        <translation>Connecting to the opponent... (Esc to stop)</translation>
    </message>
    <message>
        <source>九</source>
        <translation>9</translation>
    </message>
    <message>
        <source>八</source>
        <translation>8</translation>
    </message>
    <message>
        <source>七</source>
        <translation>7</translation>
    </message>
    <message>
        <source>六</source>
        <translation>6</translation>
    </message>
    <message>
        <source>五</source>
        <translation>5</translation>
    </message>
    <message>
        <source>四</source>
        <translation>4</translation>
    </message>
    <message>
        <source>三</source>
        <translation>3</translation>
    </message>
    <message>
        <source>二</source>
        <translation>2</translation>
    </message>
    <message>
        <source>一</source>
        <translation>1</translation>
    </message>
    <message>
        <source>无法连接主机</source>
        <translation>Cannot reach the host</translation>
    </message>
    <message>
        <source>：对方拒绝连接，该地址上没有人摆擂。</source>
        <translation>: refused; nobody hosts a game at that address.</translation>
    </message>
    <message>
        <source>：找不到这个主机名称。</source>
        <translation>: no host of that name.</translation>
    </message>
    <message>
        <source>：连接超时，对方没有回应。</source>
        <translation>: timed out, no answer.</translation>
    </message>
    <message>
        <source>：网络不通，到不了该地址。</source>
        <translation>: the network does not reach that address.</translation>
    </message>
    <message>
        <source>：连接出错。</source>
        <translation>: the connection failed.</translation>
    </message>
    <message>
        <source>认输,</source>
        <translation>resigned, </translation>
    </message>
    <message>
        <source>被将死,</source>
        <translation>was mated, </translation>
    </message>
    <message>
        <source>获胜!</source>
        <translation>wins!</translation>
    </message>
    <message>
        <source>摆局不对,将帅不能照面!</source>
        <translation>Wrong set-up: the generals must not face each other!</translation>
    </message>
    <message>
        <source>和别人联网下棋：摆擂等人挑战，攻擂去挑战，或旁观。</source>
        <translation>Play others over the network: host and wait, challenge a host, or watch.</translation>
    </message>
    <message>
        <source>和计算机下棋；它的水平在“智能”中选择。</source>
        <translation>Play the computer; choose its strength under "Level".</translation>
    </message>
    <message>
        <source>一句话最多100个字。</source>
        <translation>A message holds at most 100 characters.</translation>
    </message>
    <message>
        <source>后退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>前进</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>目录</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>找不到帮助文件：</source>
        <translation>Help file not found: </translation>
    </message>
    <message>
        <source>棋子不能这样走。</source>
        <translation>That piece cannot move so.</translation>
    </message>
    <message>
        <source>不能送将。</source>
        <translation>That move leaves your general in check.</translation>
    </message>
    <message>
        <source>正被将军，必须应将。</source>
        <translation>You are in check and must answer it.</translation>
    </message>
    <message>
        <source>长打禁着：不能第四次往返。</source>
        <translation>Perpetual attack: no fourth shuttle.</translation>
    </message>
    <message>
        <source>这种棋子已经摆满了。</source>
        <translation>All pieces of that kind are on the board.</translation>
    </message>
    <message>
        <source>这个棋子不能摆在这里。</source>
        <translation>That piece cannot stand there.</translation>
    </message>
    <message>
        <source>计算机判断和棋</source>
        <translation>The computer judges draw offers</translation>
    </message>
    <message>
        <source>计算机不同意和棋。</source>
        <translation>The computer refuses the draw.</translation>
    </message>
    <message>
        <source>棋规</source>
        <translation>Rules</translation>
    </message>
    <message>
        <source>本程序规则</source>
        <translation>This program's rules</translation>
    </message>
    <message>
        <source>亚洲棋规</source>
        <translation>Asian rules</translation>
    </message>
    <message>
        <source>长将，判负。</source>
        <translation>perpetual check, loses.</translation>
    </message>
    <message>
        <source>长捉</source>
        <translation>perpetually chases </translation>
    </message>
    <message>
        <source>一将一捉</source>
        <translation>checks and chases </translation>
    </message>
    <message>
        <source>，判负。</source>
        <translation>, loses.</translation>
    </message>
    <message>
        <source>双方不变作和。</source>
        <translation>Neither side varies: draw.</translation>
    </message>
    <message>
        <source>六十回合无吃子，判和。</source>
        <translation>Sixty moves without a capture: draw.</translation>
    </message>
    <message>
        <source>双方均无进攻子力，判和。</source>
        <translation>Neither side can attack: draw.</translation>
    </message>
    <message>
        <source>红</source>
        <translation>Red </translation>
    </message>
    <message>
        <source>黑</source>
        <translation>Black </translation>
    </message>
    <message>
        <source>仕</source>
        <translation>Advisor</translation>
    </message>
    <message>
        <source>卒</source>
        <translation>Soldier</translation>
    </message>
    <message>
        <source>象</source>
        <translation>Elephant</translation>
    </message>
    <message>
        <source>翻转棋盘</source>
        <translation>Turn board</translation>
    </message>
    <message>
        <source>着法列表</source>
        <translation>Move list</translation>
    </message>
    <message>
        <source>本局着法</source>
        <translation>Moves of this game</translation>
    </message>
    <message>
        <source>还没有走棋。</source>
        <translation>No moves yet.</translation>
    </message>
    <message>
        <source>楚河</source>
        <translation>Chu River</translation>
    </message>
    <message>
        <source>汉界</source>
        <translation>Han Border</translation>
    </message>
    <message>
        <source>棋子样式</source>
        <translation>Pieces</translation>
    </message>
    <message>
        <source>木刻</source>
        <translation>Carved</translation>
    </message>
    <message>
        <source>描边</source>
        <translation>Outlined</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>System</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>现在不是你走棋。</source>
        <translation>It is not your turn.</translation>
    </message>
    <message>
        <source>对局开始后才能输入着法。</source>
        <translation>Moves can be typed once a game is under way.</translation>
    </message>
    <message>
        <source>看不懂这步棋，请这样输入：/炮二平五、/h2e2 或 /C2.5。</source>
        <translation>Not a move; type it like /炮二平五, /h2e2 or /C2.5.</translation>
    </message>
    <message>
        <source>这步棋不能走：</source>
        <translation>That move cannot be played: </translation>
    </message>
    <message>
        <source>读秒 </source>
        <translation>Byo-yomi </translation>
    </message>
    <message>
        <source>红方超时。</source>
        <translation>Red ran out of time.</translation>
    </message>
    <message>
        <source>黑方超时。</source>
        <translation>Black ran out of time.</translation>
    </message>
    <message>
        <source>超时一方判负。</source>
        <translation>The side out of time loses.</translation>
    </message>
    <message>
        <source>对方已无可以将死的子力，判和。</source>
        <translation>The other side has nothing left that can mate: a draw.</translation>
    </message>
    <message>
        <source>本局时限：</source>
        <translation>Time control of this game: </translation>
    </message>
    <message>
        <source>对方版本较旧，不认时限：本局不限时。</source>
        <translation>The opponent's version is older and knows no time control: this game is untimed.</translation>
    </message>
    <message>
        <source>对方版本较旧，不认亚洲棋规：本局按本程序规则。</source>
        <translation>The opponent's version is older and knows no Asian rules: this game is played by the program's rule.</translation>
    </message>
    <message>
        <source>本局棋规：</source>
        <translation>Rules of this game: </translation>
    </message>
    <message>
        <source>对方报来的用时不合时限，不予理会。</source>
        <translation>The time the opponent reported is impossible under the control and is ignored.</translation>
    </message>
    <message>
        <source>时限</source>
        <translation>Time control</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>不限时</source>
        <translation>None</translation>
    </message>
    <message>
        <source>每步加秒</source>
        <translation>Increment</translation>
    </message>
    <message>
        <source>读秒</source>
        <translation>Byo-yomi</translation>
    </message>
    <message>
        <source>分</source>
        <translation> min</translation>
    </message>
    <message>
        <source>秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>次</source>
        <translation> periods</translation>
    </message>
    <message>
        <source>复制局面(FEN)</source>
        <translation>Copy position (FEN)</translation>
    </message>
    <message>
        <source>粘贴局面(FEN)</source>
        <translation>Paste position (FEN)</translation>
    </message>
    <message>
        <source>复制棋谱(PGN)</source>
        <translation>Copy game (PGN)</translation>
    </message>
    <message>
        <source>局面已复制到剪贴板。</source>
        <translation>The position was copied to the clipboard.</translation>
    </message>
    <message>
        <source>棋谱已复制到剪贴板。</source>
        <translation>The game was copied to the clipboard.</translation>
    </message>
    <message>
        <source>剪贴板里没有可用的局面(FEN)：</source>
        <translation>The clipboard holds no usable position (FEN): </translation>
    </message>
    <message>
        <source>局面已粘贴；摆局结束后仍由红方先走。</source>
        <translation>Position pasted; Red still moves first once the set-up ends.</translation>
    </message>
    <message>
        <source>对局中不能打开棋谱文件。</source>
        <translation>A record file cannot be opened during a game.</translation>
    </message>
    <message>
        <source>超时,</source>
        <translation>ran out of time, </translation>
    </message>
    <message>
        <source>高级引擎无法执行, 本局由中级代走。</source>
        <translation>The strong engine could not be started; Intermediate plays this game instead.</translation>
    </message>
    <message>
        <source>高级引擎意外退出, 本局由中级代走。</source>
        <translation>The strong engine quit unexpectedly; Intermediate plays this game instead.</translation>
    </message>
    <message>
        <source>高级引擎没有回应, 本局由中级代走。</source>
        <translation>The strong engine did not answer; Intermediate plays this game instead.</translation>
    </message>
    <message>
        <source>所选程序不是象棋引擎(UCI/UCCI), 本局由中级代走。</source>
        <translation>The chosen program is not a xiangqi engine (UCI/UCCI); Intermediate plays this game instead.</translation>
    </message>
    <message>
        <source>高级引擎没有给出合规的走法, 本局由中级代走。</source>
        <translation>The strong engine gave no legal move; Intermediate plays this game instead.</translation>
    </message>
    <message>
        <source>高级引擎</source>
        <translation>Strong engine</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>UCI或UCCI象棋引擎程序, 可带参数; 留空为Fairy-Stockfish</source>
        <translation>A UCI or UCCI xiangqi engine program, with arguments if needed; empty for Fairy-Stockfish</translation>
    </message>
    <message>
        <source>选择高级引擎程序</source>
        <translation>Choose the strong engine program</translation>
    </message>
    <message>
        <source>线程</source>
        <translation>Threads</translation>
    </message>
    <message>
        <source>哈希(MB)</source>
        <translation>Hash (MB)</translation>
    </message>
    <message>
        <source>引擎默认</source>
        <translation>Engine's own</translation>
    </message>
</context>
</TS>
