<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CustomDockTitleBar</name>
    <message>
        <location filename="../customdocktitlebar.cpp" line="97"/>
        <source>Float or dock</source>
        <translation>浮动或停靠</translation>
    </message>
    <message>
        <location filename="../customdocktitlebar.cpp" line="98"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>FramelessBar</name>
    <message>
        <location filename="../framelessbar.cpp" line="169"/>
        <location filename="../framelessbar.cpp" line="177"/>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message>
        <location filename="../framelessbar.cpp" line="169"/>
        <location filename="../framelessbar.cpp" line="177"/>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <location filename="../framelessbar.cpp" line="174"/>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <location filename="../framelessbar.cpp" line="175"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>FramelessMessageBox</name>
    <message>
        <location filename="../framelessmessagebox.cpp" line="237"/>
        <source>The password must not be empty.</source>
        <translation>密码不能为空。</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="242"/>
        <source>The two entries do not match.</source>
        <translation>两次输入的密码不一致。</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="248"/>
        <source>The password could not be saved.</source>
        <translation>无法保存密码。</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="289"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="290"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="291"/>
        <source>No administrator password has been set yet. Choose one and enter it twice.</source>
        <translation>尚未设置管理员密码。请设置密码并输入两次。</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="293"/>
        <source>New password</source>
        <translation>新密码</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="294"/>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="295"/>
        <source>Repeat the new password</source>
        <translation>再次输入新密码</translation>
    </message>
</context>
<context>
    <name>FramelessProgressDialog</name>
    <message>
        <location filename="../framelessprogressdialog.cpp" line="183"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
