<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>MainWin</name>
    <message>
        <source>成績グラフ</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>プレイヤー選択</source>
        <translation>Player selection</translation>
    </message>
    <message>
        <source>プレイ画面</source>
        <translation>Play area</translation>
    </message>
    <message>
        <source>プレイヤーを選んでください</source>
        <translation>Choose a player</translation>
    </message>
    <message>
        <source>新規登録：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>決定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>メニュー</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>タイムトライアルVexo</source>
        <translation>Time trial Vexo</translation>
    </message>
    <message>
        <source>ランキングVexo</source>
        <translation>Ranking Vexo</translation>
    </message>
    <message>
        <source>効果音</source>
        <translation>Sound effects</translation>
    </message>
    <message>
        <source>タイム表示</source>
        <translation>Show time</translation>
    </message>
    <message>
        <source>タイム針表示</source>
        <translation>Show clock hand</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>System information</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>プレイヤー変更</source>
        <translation>Change player</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>forms</name>
    <message>
        <source>ヘルプファイル %1 を開けません</source>
        <translation>The help file %1 cannot be opened</translation>
    </message>
    <message>
        <source>ヘルプファイル %1 は大きすぎます（512 KB まで）</source>
        <translation>The help file %1 is too large (512 KB at most)</translation>
    </message>
    <message>
        <source>予期しないエラーが発生しました</source>
        <translation>An unexpected error occurred</translation>
    </message>
    <message>
        <source>ヘルプファイル %1 が見つかりません</source>
        <translation>The help file %1 was not found</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>はい</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>いいえ</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>game</name>
    <message>
        <source>A キーでスタート</source>
        <translation>Press A to start</translation>
    </message>
    <message>
        <source>** 最短記録更新!! **</source>
        <translation>** New best time!! **</translation>
    </message>
    <message>
        <source>%1位にランクイン!!</source>
        <translation>Ranked No. %1!!</translation>
    </message>
    <message numerus="yes">
        <source>秒 誤打 %n</source>
        <translation>
            <numerusform>s %n mistype</numerusform>
            <numerusform>s %n mistypes</numerusform>
        </translation>
    </message>
    <message>
        <source>プレイ回数：</source>
        <translation>Games played: </translation>
    </message>
    <message>
        <source>最短タイム：</source>
        <translation>Best time: </translation>
    </message>
    <message>
        <source>１打平均   ：</source>
        <translation>Per key: </translation>
    </message>
    <message>
        <source>タイプ速度：</source>
        <translation>Speed: </translation>
    </message>
    <message>
        <source>秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>打/分</source>
        <translation> keys/min</translation>
    </message>
    <message>
        <source>ランキング</source>
        <translation>Ranking</translation>
    </message>
    <message>
        <source>クリアタイム：</source>
        <translation>Clear time: </translation>
    </message>
    <message>
        <source>１打平均&#x3000;&#x3000;：</source>
        <translation>Per key: </translation>
    </message>
    <message>
        <source>タイプ速度&#x3000;：</source>
        <translation>Speed: </translation>
    </message>
    <message>
        <source>(誤打</source>
        <translation> (mistypes </translation>
    </message>
    <message>
        <source>タイムトライアル中</source>
        <translation>Time trial under way</translation>
    </message>
    <message>
        <source>ミスタイプ %1 回目</source>
        <translation>Mistype no. %1</translation>
    </message>
    <message>
        <source>ゴール</source>
        <translation>Finished</translation>
    </message>
</context>
<context>
    <name>players</name>
    <message>
        <source>「%1」は登録済みです。記録を消して登録し直しますか？</source>
        <translation>"%1" is already registered. Erase the record and register again?</translation>
    </message>
    <message>
        <source>「%1」は名前に使えません</source>
        <translation>"%1" cannot be used in a name</translation>
    </message>
    <message>
        <source>プレイヤーデータが見つかりません</source>
        <translation>Player data not found</translation>
    </message>
    <message>
        <source>予想外のエラー</source>
        <translation>Unexpected error</translation>
    </message>
    <message>
        <source>名前が長すぎます。半角31文字(全角15文字)までにしてください</source>
        <translation>The name is too long: use at most 31 single-width (15 double-width) characters</translation>
    </message>
    <message>
        <source>名前に使えない文字が含まれています</source>
        <translation>The name has characters that cannot be used</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ %1 は壊れています</source>
        <translation>The file %1 is damaged</translation>
    </message>
    <message>
        <source>これ以上プレイヤーを登録できません（最大 %1 人）</source>
        <translation>No more players can be registered (at most %1)</translation>
    </message>
    <message>
        <source>プレイヤーを選択してください</source>
        <translation>Please choose a player</translation>
    </message>
    <message>
        <source>エントリー</source>
        <translation>Entry</translation>
    </message>
</context>
<context>
    <name>sysinfo</name>
    <message>
        <source>不明なOS</source>
        <translation>Unknown OS</translation>
    </message>
    <message>
        <source>キーボード情報の取得に失敗</source>
        <translation>Could not read the keyboard information</translation>
    </message>
    <message>
        <source>IBM PC/XT互換 83キーボード</source>
        <translation>IBM PC/XT compatible 83-key keyboard</translation>
    </message>
    <message>
        <source>Olivetti ICO 102キーボード</source>
        <translation>Olivetti ICO 102-key keyboard</translation>
    </message>
    <message>
        <source>IBM AT互換 84キーボード</source>
        <translation>IBM AT compatible 84-key keyboard</translation>
    </message>
    <message>
        <source>IBM拡張 101,102キーボード</source>
        <translation>IBM enhanced 101/102-key keyboard</translation>
    </message>
    <message>
        <source>Nokia 1050互換キーボード</source>
        <translation>Nokia 1050 compatible keyboard</translation>
    </message>
    <message>
        <source>Nokia 9140互換キーボード</source>
        <translation>Nokia 9140 compatible keyboard</translation>
    </message>
    <message>
        <source>日本語キーボード</source>
        <translation>Japanese keyboard</translation>
    </message>
    <message>
        <source>未知のキーボード</source>
        <translation>Unknown keyboard</translation>
    </message>
    <message>
        <source>OS情報の取得に失敗</source>
        <translation>Could not read the OS information</translation>
    </message>
    <message>
        <source>メモリ使用率：</source>
        <translation>Memory load: </translation>
    </message>
    <message>
        <source>物理メモリ (残り / 総量)：</source>
        <translation>Physical (free / total): </translation>
    </message>
    <message>
        <source>仮想メモリ (残り / 総量)：</source>
        <translation>Virtual (free / total): </translation>
    </message>
</context>
<context>
    <name>process</name>
    <message>
        <source>ﾌｧｲﾙ %1 を作成できません</source>
        <translation>Cannot create file %1</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ %1 は開けません</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>）</source>
        <translation>)</translation>
    </message>
    <message>
        <source>（</source>
        <translation> (</translation>
    </message>
    <message>
        <source>開いているファイルが多すぎます</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>読み取り専用のファイルシステムです</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>応答がありません</source>
        <translation>timed out</translation>
    </message>
    <message>
        <source>同じ名前のものがすでにあります</source>
        <translation>something of the same name is already there</translation>
    </message>
    <message>
        <source>別のファイルシステムには移せません</source>
        <translation>cannot move to another file system</translation>
    </message>
    <message>
        <source>処理が中断されました</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>入出力エラーが発生しました</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>リンクが多すぎます</source>
        <translation>too many links</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>フォルダーです</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>ファイル名が長すぎます</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>ファイルをロックできません</source>
        <translation>the file cannot be locked</translation>
    </message>
    <message>
        <source>ファイルまたはフォルダーが見つかりません</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>ファイルが使用中です</source>
        <translation>the file is busy</translation>
    </message>
    <message>
        <source>パスの途中にフォルダーでないものがあります</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>ネットワーク上のファイルが無効になりました</source>
        <translation>stale network file handle</translation>
    </message>
    <message>
        <source>デバイスが見つかりません</source>
        <translation>no such device</translation>
    </message>
    <message>
        <source>ディスクの空き容量が足りません</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>ディスクの使用量の上限を超えています</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>シンボリックリンクをたどれません</source>
        <translation>too many levels of symbolic links</translation>
    </message>
    <message>
        <source>システムのエラー：</source>
        <translation>system error: </translation>
    </message>
    <message>
        <source>アクセスが拒否されました</source>
        <translation>permission denied</translation>
    </message>
</context>
<context>
    <name>files</name>
    <message>
        <source>ほかのプログラムが使用中です</source>
        <translation>another program is using it</translation>
    </message>
    <message>
        <source>ファイルは書き込み禁止になっています</source>
        <translation>the file is write-protected</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ %1 に書き込めません</source>
        <translation>Cannot write file %1</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ %1 を読み込めません</source>
        <translation>Cannot read file %1</translation>
    </message>
    <message>
        <source>%1 はほかのファイルへのリンクです。別の場所へ移すか削除してください</source>
        <translation>%1 is a link to another file. Move it elsewhere or delete it</translation>
    </message>
    <message>
        <source>%1 はほかのユーザーのファイルです。別の場所へ移すか削除してください</source>
        <translation>%1 belongs to another user. Move it elsewhere or delete it</translation>
    </message>
    <message>
        <source>%1 は通常のファイルではありません。別の場所へ移すか削除してください</source>
        <translation>%1 is not a regular file. Move it elsewhere or delete it</translation>
    </message>
    <message>
        <source>%1 はシンボリックリンクです。別の場所へ移すか削除してください</source>
        <translation>%1 is a symbolic link. Move it elsewhere or delete it</translation>
    </message>
    <message>
        <source>%1 はフォルダーです。別の場所へ移すか削除してください</source>
        <translation>%1 is a folder. Move it elsewhere or delete it</translation>
    </message>
    <message>
        <source>ホームフォルダが見つかりません</source>
        <translation>The home folder was not found</translation>
    </message>
    <message>
        <source>データフォルダ %1 に移れません</source>
        <translation>Cannot enter the data folder %1</translation>
    </message>
    <message>
        <source>データフォルダ %1 に書き込めません</source>
        <translation>Cannot write in the data folder %1</translation>
    </message>
    <message>
        <source>データフォルダ %1 を作成できません</source>
        <translation>Cannot create the data folder %1</translation>
    </message>
    <message>
        <source>データフォルダ %1 はほかのユーザーのものです</source>
        <translation>The data folder %1 belongs to another user</translation>
    </message>
</context>
<context>
    <name>sound</name>
    <message>
        <source>サウンドファイル %1 を開けません</source>
        <translation>Cannot open the sound file %1</translation>
    </message>
    <message>
        <source>サウンドファイル %1 は再生できる音声ファイルではありません</source>
        <translation>The sound file %1 is not a playable sound file</translation>
    </message>
</context>
<context>
    <name>history</name>
    <message>
        <source>記録なし</source>
        <translation>No record</translation>
    </message>
    <message>
        <source>再生</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>打/分</source>
        <translation>Keys/min</translation>
    </message>
    <message>
        <source>タイム</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>全記録の中央値</source>
        <translation>Median of all runs</translation>
    </message>
    <message>
        <source>直近20回の中央値</source>
        <translation>Median of the last 20</translation>
    </message>
    <message>
        <source>直近10回の平均</source>
        <translation>Average of the last 10</translation>
    </message>
    <message>
        <source>最短記録</source>
        <translation>Best so far</translation>
    </message>
    <message>
        <source>タイム (秒)</source>
        <translation>Time (s)</translation>
    </message>
    <message>
        <source>記録</source>
        <translation>Runs</translation>
    </message>
    <message>
        <source>誤打</source>
        <translation>Mistypes</translation>
    </message>
    <message>
        <source>キーボード</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>区間</source>
        <translation>Intervals</translation>
    </message>
    <message>
        <source>成績</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>プレイヤー:</source>
        <translation>Player:</translation>
    </message>
    <message>
        <source>成績グラフ</source>
        <translation>Progress</translation>
    </message>
    <message numerus="yes">
        <source>「%1」と記録 %n 回分を削除しますか？</source>
        <translation>
            <numerusform>Delete "%1" and %n recorded run?</numerusform>
            <numerusform>Delete "%1" and %n recorded runs?</numerusform>
        </translation>
    </message>
    <message>
        <source>「%1」に書き出せませんでした。</source>
        <translation>Could not write "%1".</translation>
    </message>
    <message>
        <source>CSV に書き出す</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source> 秒、直近10回の平均 </source>
        <translation> s, average of the last 10 </translation>
    </message>
    <message>
        <source> 秒、最短 </source>
        <translation> s, best </translation>
    </message>
    <message numerus="yes">
        <source>%n 回。最新 </source>
        <translation>
            <numerusform>%n run. Latest </numerusform>
            <numerusform>%n runs. Latest </numerusform>
        </translation>
    </message>
    <message>
        <source>成績を「%1」に書き込めません（ディスクの空き、フォルダーの書き込み許可、ほかのプログラムによるロックを確かめてください）。成績はメモリーに残し、次に書き込めたときに保存します。</source>
        <translation>Cannot write the runs to "%1" (check the free disk space, the folder's write permission and locks held by other programs). The runs are kept in memory and saved at the next successful write.</translation>
    </message>
    <message>
        <source>「%1」は壊れているか、このゲームの記録ではないため使えません。ファイルはそのまま残してあります。別の名前に変えるか別の場所へ移すと、次のゲームから新しい記録が始まります。それまでは記録せずに遊べます。</source>
        <translation>"%1" is damaged or is not this game's history, so it cannot be used. The file has been left as it is. Rename it or move it elsewhere, and a new history starts with the next game. Until then you can play without a history.</translation>
    </message>
    <message>
        <source>成績の記録</source>
        <translation>Run history</translation>
    </message>
    <message>
        <source>キー </source>
        <translation>key </translation>
    </message>
    <message>
        <source>遅い区間: </source>
        <translation>Slowest intervals: </translation>
    </message>
    <message>
        <source>→</source>
        <translation>→</translation>
    </message>
    <message>
        <source>「%1」の記録を「%2」から削除できません（ほかのプログラムによるロック、フォルダーの書き込み許可、ディスクの空きを確かめてください）。プレイヤーは削除していません。</source>
        <translation>The runs of "%1" cannot be deleted from "%2" (check for a lock held by another program, the folder's write permission and the free disk space). The player has not been deleted.</translation>
    </message>
</context>
</TS>
