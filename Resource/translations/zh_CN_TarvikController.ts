<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Main</name>
    <message>
        <location filename="../../app/settingswarning.cpp" line="0"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location filename="../../app/settingswarning.cpp" line="0"/>
        <source>This program requires administrator privileges</source>
        <translation>本程序需要管理员权限</translation>
    </message>
    <message>
        <location filename="../../app/settingswarning.cpp" line="0"/>
        <source>Please right click to run as administrator</source>
        <translation>请右键单击，以管理员身份运行</translation>
    </message>
</context>
</TS>
