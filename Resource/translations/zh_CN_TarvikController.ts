<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutTagWidget</name>
    <message>
        <location filename="../../app/forms/abouttagwidget.ui" line="+9"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Driver Version</source>
        <translation>驱动版本</translation>
    </message>
    <message>
        <location line="+13"/>
        <location filename="../../app/tabs/abouttagwidget.cpp" line="+179"/>
        <source>Hardware Version</source>
        <translation>硬件版本</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Product Model</source>
        <translation>产品型号</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Change</source>
        <translation>更改</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Product ID</source>
        <translation>产品ID</translation>
    </message>
    <message>
        <location line="+13"/>
        <location filename="../../app/tabs/abouttagwidget.cpp" line="-3"/>
        <source>Product SN</source>
        <translation>产品序列号</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Run Count</source>
        <translation>运行次数</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location filename="../../app/tabs/abouttagwidget.cpp" line="+27"/>
        <source>Model Update</source>
        <translation>型号更新</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear the current product run count</source>
        <translation>清除当前产品的运行次数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Are you sure to clear now?</source>
        <translation>确定现在清除吗？</translation>
    </message>
</context>
<context>
    <name>AdminLock</name>
    <message>
        <location filename="../../app/pages/adminlock.cpp" line="+8"/>
        <source>Sign in as administrator to change</source>
        <translation>请以管理员身份登录后修改</translation>
    </message>
</context>
<context>
    <name>AdvancedTagWidget</name>
    <message>
        <location filename="../../app/forms/advancedtagwidget.ui" line="+9"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Reciprocating Motion</source>
        <translation>往复运动</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Forward Wait</source>
        <translation>正向等待</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+17"/>
        <location line="+34"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location line="-46"/>
        <source>Reverse Wait</source>
        <translation>反向等待</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Record Data</source>
        <translation>记录数据</translation>
    </message>
    <message>
        <location line="+5"/>
        <location filename="../../app/tabs/advancedtagwidget.cpp" line="+122"/>
        <location line="+24"/>
        <location line="+39"/>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Chart</source>
        <translation>图表</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Read Cycle</source>
        <translation>读取周期</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Clear Chart</source>
        <translation>清除图表</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Read Data</source>
        <translation>读取数据</translation>
    </message>
    <message>
        <location line="+5"/>
        <location filename="../../app/tabs/advancedtagwidget.cpp" line="-39"/>
        <location line="+1"/>
        <location line="+25"/>
        <location line="+13"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Digital Twin</source>
        <translation>数字孪生</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Visualization</source>
        <translation>可视化</translation>
    </message>
    <message>
        <location line="+6"/>
        <location filename="../../app/tabs/advancedtagwidget.cpp" line="-35"/>
        <source>Open</source>
        <comment>Visualization Open</comment>
        <translation>打开</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Boot Settings</source>
        <translation>启动设置</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Boot Animation</source>
        <translation>启动动画</translation>
    </message>
    <message>
        <location filename="../../app/tabs/advancedtagwidget.cpp" line="-21"/>
        <source>Changes need sign-in</source>
        <translation>更改需要登录</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>While nobody is signed in, every change to a device is refused; reading, monitoring, export and compare still work.</source>
        <translation>无人登录时，拒绝对设备的任何更改；读取、监视、导出和比较仍可使用。</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+25"/>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <location line="-23"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>AlarmSettingsTabWidget</name>
    <message>
        <location filename="../../app/forms/alarmsettingstabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Alarm Parameters</source>
        <translation>报警参数</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Over-Limit Min</source>
        <translation>超限最小值</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Over-Limit Max</source>
        <translation>超限最大值</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Over-Speed Threshold</source>
        <translation>超速阈值</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Over-Current Threshold</source>
        <translation>过流阈值</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Curve-Planning Threshold</source>
        <translation>曲线规划阈值</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Under-Temp. Threshold</source>
        <translation>欠温阈值</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+18"/>
        <source>0.01 °C</source>
        <translation>0.01 °C</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Over-Temp. Threshold</source>
        <translation>过温阈值</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Under-Voltage  Threshold</source>
        <translation>欠压阈值</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+18"/>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Over-Voltage Threshold</source>
        <translation>过压阈值</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Set</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>BaseControlTabWidget</name>
    <message>
        <location filename="../../app/forms/basecontroltabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Base Parameters</source>
        <translation>基础参数</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Pos Control Mode</source>
        <translation>位置控制模式</translation>
    </message>
    <message>
        <location line="+25"/>
        <location line="+92"/>
        <location line="+61"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location line="-146"/>
        <location line="+92"/>
        <location line="+61"/>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <location line="-141"/>
        <source>Power On Switch</source>
        <translation>上电开关</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Motor Calib Check</source>
        <translation>电机校准检查</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+31"/>
        <location line="+61"/>
        <source>Enable</source>
        <translation>使能</translation>
    </message>
    <message>
        <location line="-85"/>
        <location line="+31"/>
        <location line="+61"/>
        <source>Disable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <location line="-85"/>
        <source>Motor Auto Zero</source>
        <translation>电机自动回零</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Motor Auto Enable</source>
        <translation>电机自动使能</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>Built-in Demo</source>
        <translation>内置演示</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Auto Run</source>
        <translation>自动运行</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>Motor Direction</source>
        <translation>电机方向</translation>
    </message>
    <message>
        <location line="+23"/>
        <location line="+37"/>
        <source>QToolButton{background: #656566;}
QToolButton:pressed{background-color: #444444;}</source>
        <translation>QToolButton{background: #656566;}
QToolButton:pressed{background-color: #444444;}</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Movement Mode</source>
        <translation>运动模式</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Absolute</source>
        <translation>绝对模式</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Increment</source>
        <translation>增量</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Lock Rotor Mode</source>
        <translation>堵转模式</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Continue</source>
        <translation>继续运行</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Release</source>
        <translation>释放</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Hold</source>
        <translation>保持</translation>
    </message>
    <message>
        <location line="-185"/>
        <source>Inner grip: the jaws close onto the part</source>
        <translation>外夹：夹爪向内夹紧工件</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Outer grip: the jaws open against the part</source>
        <translation>内撑：夹爪向外撑紧工件</translation>
    </message>
</context>
<context>
    <name>BootSplash</name>
    <message>
        <location filename="../../app/bootsplash.cpp" line="+148"/>
        <source>Starting...</source>
        <translation>正在启动...</translation>
    </message>
</context>
<context>
    <name>BusMonitorView</name>
    <message>
        <location filename="../../app/diag/busmonitorview.cpp" line="+158"/>
        <source>Listening on %1 stopped: %2</source>
        <translation>在 %1 上的监听已停止：%2</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+22"/>
        <source>Id</source>
        <translation>站号</translation>
    </message>
    <message>
        <location line="-21"/>
        <source>All ids</source>
        <translation>全部站号</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>All functions</source>
        <translation>全部功能码</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Exceptions</source>
        <translation>异常应答</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Garbled</source>
        <translation>乱码</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Register name or address (0x0412)</source>
        <translation>寄存器名称或地址（0x0412）</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+83"/>
        <source>Resume</source>
        <translation>继续</translation>
    </message>
    <message>
        <location line="-83"/>
        <location line="+83"/>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <location line="-82"/>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save as pcap...</source>
        <translation>另存为 pcap...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Device id</source>
        <translation>设备站号</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Req.</source>
        <translation>请求</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Requests</source>
        <translation>请求</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rep.</source>
        <translation>应答</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Replies, exception replies included</source>
        <translation>应答次数，含异常应答</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exc.</source>
        <translation>异常</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Exception replies</source>
        <translation>异常应答次数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lost</source>
        <translation>无应答</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Requests that no reply answered</source>
        <translation>没有得到应答的请求</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Garb.</source>
        <translation>乱码</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Garbled frames where this device&apos;s reply was due</source>
        <translation>本应由该设备应答处出现的乱码帧</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Med. ms</source>
        <translation>中位 ms</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Median reply time: from the end of the request to the end of the reply, as exact as the adapter&apos;s latency timer allows</source>
        <translation>应答时间中位数：从请求结束到应答结束，精度受适配器延迟定时器限制</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>p95 ms</source>
        <translation>p95 ms</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>95th percentile of the reply time</source>
        <translation>应答时间的第 95 百分位数</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Listens without ever transmitting: the port is opened read-only.</source>
        <translation>只监听，从不发送：端口以只读方式打开。</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Choose the port of the adapter on the bus first.</source>
        <translation>请先选择接在总线上的适配器端口。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is the port of the window&apos;s own connection. Listen on a second adapter on the same wires.</source>
        <translation>%1 是本窗口自身连接所用的端口。请在同一总线上接第二个适配器进行监听。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 cannot be opened: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <location line="+78"/>
        <source>%1 of %2 frames (paused)</source>
        <translation>显示 %1 帧，共 %2 帧（已暂停）</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>%1 of %2 frames</source>
        <translation>显示 %1 帧，共 %2 帧</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Listening on %1, %2 bytes</source>
        <translation>正在监听 %1，已收 %2 字节</translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>Stopped, %n frames captured</source>
        <translation>
            <numerusform>已停止，共捕获 %n 帧</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>Save as pcap</source>
        <translation>另存为 pcap</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Capture files (*.pcap)</source>
        <translation>抓包文件 (*.pcap)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Saving %1 failed: %2</source>
        <translation>保存 %1 失败：%2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Capture saved to %1</source>
        <translation>抓包已保存到 %1</translation>
    </message>
</context>
<context>
    <name>BusRow</name>
    <message>
        <location filename="../../model/busrow.cpp" line="+61"/>
        <source>read coils</source>
        <translation>读线圈</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read discrete inputs</source>
        <translation>读离散输入</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read holding registers</source>
        <translation>读保持寄存器</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read input registers</source>
        <translation>读输入寄存器</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>write single coil</source>
        <translation>写单个线圈</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>write single register</source>
        <translation>写单个寄存器</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read exception status</source>
        <translation>读异常状态</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>diagnostics</source>
        <translation>诊断</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>get comm event counter</source>
        <translation>读通信事件计数</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>get comm event log</source>
        <translation>读通信事件记录</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>write multiple coils</source>
        <translation>写多个线圈</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>write multiple registers</source>
        <translation>写多个寄存器</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>report server id</source>
        <translation>报告从站标识</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>mask write register</source>
        <translation>屏蔽写寄存器</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read/write multiple registers</source>
        <translation>读/写多个寄存器</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read device identification</source>
        <translation>读设备标识</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>function %1</source>
        <translation>功能码 %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>read</source>
        <translation>读</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>write</source>
        <translation>写</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read/write</source>
        <translation>读/写</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>garbled (%1 bytes, %2): %3</source>
        <translation>乱码（%1 字节，%2）：%3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>id %1 %2</source>
        <translation>站号 %1 %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>id %1 exception %2 (%3) to %4</source>
        <translation>站号 %1 异常 %2（%3），针对%4</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>bits</source>
        <translation>位</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>registers</source>
        <translation>个寄存器</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1, %2 %3</source>
        <translation>%1，%2 %3</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>; read %1</source>
        <translation>；读 %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 %2 = %3</source>
        <translation>%1 %2 = %3</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+1"/>
        <source>%1 ok %2</source>
        <translation>%1 成功 %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 %2: %3</source>
        <translation>%1 %2：%3</translation>
    </message>
</context>
<context>
    <name>BusStatistics</name>
    <message>
        <location filename="../../model/busstatistics.cpp" line="+130"/>
        <source>no device</source>
        <translation>无设备</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>id %1</source>
        <translation>站号 %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1: %2 requests, %3 replies (%4 exceptions), %5 no reply, %6 garbled</source>
        <translation>%1：%2 个请求，%3 个应答（%4 个异常），%5 个无应答，%6 个乱码</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>, reply %1 ms median, %2 ms p95</source>
        <translation>，应答时间中位数 %1 毫秒，p95 %2 毫秒</translation>
    </message>
</context>
<context>
    <name>BusTableModel</name>
    <message>
        <location filename="../../app/diag/bustablemodel.cpp" line="+208"/>
        <source>to device</source>
        <translation>发往设备</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>from device</source>
        <translation>来自设备</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>garbled</source>
        <translation>乱码</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 (exception)</source>
        <translation>%1（异常）</translation>
    </message>
    <message numerus="yes">
        <location line="+6"/>
        <source>garbled (%n bytes): %1</source>
        <translation>
            <numerusform>乱码（%n 字节）：%1</numerusform>
        </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>exception %1: %2</source>
        <translation>异常 %1：%2</translation>
    </message>
    <message numerus="yes">
        <location line="+6"/>
        <source>%n registers from 0x%1</source>
        <translation>
            <numerusform>自 0x%1 起 %n 个寄存器</numerusform>
        </translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Id</source>
        <translation>站号</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Function</source>
        <translation>功能码</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Registers and values</source>
        <translation>寄存器与数值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reply ms</source>
        <translation>应答 ms</translation>
    </message>
</context>
<context>
    <name>CanSettingsWidget</name>
    <message>
        <location filename="../../app/connect/cansettingswidget.cpp" line="+21"/>
        <source>CAN is not available in this version. Choose Modbus RTU, Modbus TCP or Modbus ROT to connect.</source>
        <translation>此版本不支持 CAN 连接。请选择 Modbus RTU、Modbus TCP 或 Modbus ROT 进行连接。</translation>
    </message>
</context>
<context>
    <name>CommuniSettingsTabWidget</name>
    <message>
        <location filename="../../app/forms/communisettingstabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Modbus Config</source>
        <translation>Modbus配置</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Slave ID</source>
        <translation>从站ID</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Baud Rate</source>
        <translation>波特率</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Data Format</source>
        <translation>数据格式</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Response Cycle</source>
        <translation>响应周期</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <location filename="../../app/pages/communisettingstabwidget.cpp" line="+45"/>
        <source>Odd</source>
        <translation>奇校验</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Even</source>
        <translation>偶校验</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>None</source>
        <translation>无校验</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 Parity, %2 Data bits, %3 Stop Bit</source>
        <translation>%1校验，%2数据位，%3停止位</translation>
    </message>
</context>
<context>
    <name>ConfigDocument</name>
    <message>
        <location filename="../../model/configdocument.cpp" line="+164"/>
        <source>Nothing to export: no register values have been read from a device</source>
        <translation>没有可导出的内容：尚未从设备读取寄存器值</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Nothing to export: no region was chosen</source>
        <translation>没有可导出的内容：未选择任何区域</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>JSON parse error: %1</source>
        <translation>JSON解析错误：%1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Cannot open file for reading: %1</source>
        <translation>无法打开文件进行读取：%1</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+7"/>
        <source>File is too large: %1 bytes</source>
        <translation>文件过大：%1 字节</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Region cannot be imported: %1</source>
        <translation>区域无法导入：%1</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Invalid address format: %1</source>
        <translation>地址格式无效：%1</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+31"/>
        <source>Invalid value for register: %1</source>
        <translation>寄存器值无效：%1</translation>
    </message>
    <message>
        <location line="-27"/>
        <source>Invalid config for register: %1</source>
        <translation>寄存器配置无效：%1</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Register out of range: %1</source>
        <translation>寄存器超出范围：%1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Register outside its region: %1</source>
        <translation>寄存器不在其区域内：%1</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Value refused for register %1: %2</source>
        <translation>寄存器 %1 的值被拒绝：%2</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>File path is empty</source>
        <translation>文件路径为空</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Invalid JSON format: missing &apos;registers&apos; section</source>
        <translation>JSON格式无效：缺少&apos;registers&apos;部分</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The user manually canceled the import</source>
        <translation>用户手动取消了导入</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>File parsing failed: missing &apos;Region&apos; field</source>
        <translation>文件解析失败：缺少&apos;Region&apos;字段</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The communication thread has no context</source>
        <translation>通讯线程没有上下文</translation>
    </message>
</context>
<context>
    <name>ConfigImportSession</name>
    <message>
        <location filename="../../model/configimportsession.cpp" line="+119"/>
        <source>reading it back failed: %1</source>
        <translation>回读失败：%1</translation>
    </message>
</context>
<context>
    <name>ConfigManagerDialog</name>
    <message>
        <location filename="../../app/forms/configmanagerdialog.ui" line="+14"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Config Import/Export</source>
        <translation>配置导入/导出</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Base Control</source>
        <translation>基础控制</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Multi Pos</source>
        <translation>多段点位</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Digital I/O</source>
        <translation>数字IO</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Motor Base</source>
        <translation>电机基础</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>PID</source>
        <translation>PID</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Curve Plan</source>
        <translation>曲线规划</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Zero Func</source>
        <translation>回零功能</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Communi.</source>
        <translation>通讯</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>ConfigManagerWidget</name>
    <message>
        <location filename="../../app/forms/configmanagerwidget.ui" line="+14"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <location filename="../../app/config/configmanagerwidget.cpp" line="+191"/>
        <location line="+45"/>
        <location line="+3"/>
        <source>Config Export</source>
        <translation>配置导出</translation>
    </message>
    <message>
        <location line="-38"/>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <location line="-90"/>
        <location line="+99"/>
        <source>Load File</source>
        <translation>加载文件</translation>
    </message>
    <message>
        <location line="+59"/>
        <location line="+25"/>
        <location line="+11"/>
        <source>Config Import</source>
        <translation>配置导入</translation>
    </message>
    <message>
        <location line="-124"/>
        <source>The device is not connected</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>Export succeeded: %1 registers saved</source>
        <translation>导出成功：已保存 %1 个寄存器</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export failed</source>
        <translation>导出失败</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Entries written: %1 (%2 registers)</source>
        <translation>已写入条目：%1（%2 个寄存器）</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Entries skipped: %1</source>
        <translation>已跳过条目：%1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Not marked for import: %1</source>
        <translation>未标记为导入：%1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Entries failed: %1</source>
        <translation>失败条目：%1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Entries not sent after the import stopped: %1</source>
        <translation>导入停止后未发送的条目：%1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Import failed</source>
        <translation>导入失败</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Import succeeded</source>
        <translation>导入成功</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Import finished with skipped entries</source>
        <translation>导入完成，但有条目被跳过</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The file is for device type &quot;%1&quot;; nothing was written</source>
        <translation>该文件属于设备类型“%1”；未写入任何内容</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>This file was made for another device type</source>
        <translation>该文件是为其他设备类型创建的</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The file is for &quot;%1&quot;, this device is a &quot;%2&quot;. Writing it may set wrong values. Import it anyway?</source>
        <translation>该文件属于“%1”，而本设备为“%2”。写入可能设置错误的值。仍要导入吗？</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Nothing to import: the chosen regions hold no entry that can be written</source>
        <translation>没有可导入的内容：所选区域中没有可写入的条目</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>The connection ended during the import; %1 registers were written before</source>
        <translation>导入过程中连接已断开；此前已写入%1个寄存器</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Writing register %1 failed; %2 registers were written before</source>
        <translation>写入寄存器%1失败；此前已写入%2个寄存器</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The device keeps other values than written for %1</source>
        <translation>设备对 %1 保留了与写入不同的值</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The import was cancelled; %1 registers were written before</source>
        <translation>导入已取消；此前已写入%1个寄存器</translation>
    </message>
    <message>
        <location line="-309"/>
        <source>Compare with file...</source>
        <translation>与文件比较...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Changes since connecting...</source>
        <translation>连接以来的更改...</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+13"/>
        <source>Compare with file</source>
        <translation>与文件比较</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The file cannot be compared</source>
        <translation>无法比较该文件</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Changes since connecting</source>
        <translation>连接以来的更改</translation>
    </message>
    <message>
        <location line="+266"/>
        <source>Writing register %1 failed (%2); %3 registers were written before</source>
        <translation>写入寄存器 %1 失败（%2）；此前已写入 %3 个寄存器</translation>
    </message>
</context>
<context>
    <name>ConnectTagWidget</name>
    <message>
        <location filename="../../app/forms/connecttagwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Connect Mode</source>
        <translation>连接方式</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Checks the port, the line and the device ids, and finds settings that work; nothing is written to the device</source>
        <translation>检查端口、线路和设备 ID，并找出可用的参数；不会向设备写入任何数据</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Diagnose connection...</source>
        <translation>诊断连接……</translation>
    </message>
    <message>
        <location filename="../../app/tabs/connecttagwidget.cpp" line="+33"/>
        <location line="+304"/>
        <source>Virtual Gripper</source>
        <translation>虚拟夹爪</translation>
    </message>
    <message>
        <location line="-132"/>
        <source>The connection uses the line: disconnect to search it.</source>
        <translation>连接正在使用该线路：请先断开再查找。</translation>
    </message>
    <message>
        <location line="+136"/>
        <source>First start: no USB serial adapter was found, so the virtual gripper is proposed. Plug in an adapter and choose Modbus RTU to reach a device.</source>
        <translation>首次启动：未发现 USB 串口适配器，因此建议使用虚拟夹爪。插入适配器并选择 Modbus RTU 即可连接设备。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>First start: the USB serial adapter %1 is proposed. &quot;Find devices&quot; asks which grippers answer on it.</source>
        <translation>首次启动：建议使用 USB 串口适配器 %1。“查找设备”可查询其上有哪些夹爪应答。</translation>
    </message>
</context>
<context>
    <name>ConnectionDoctor</name>
    <message>
        <location filename="../../model/connectiondoctor.cpp" line="+108"/>
        <source>Cancelled before a conclusion.</source>
        <translation>在得出结论前已取消。</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>%1 does not exist.</source>
        <translation>%1 不存在。</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../model/connectiondoctorsearch.cpp" line="+148"/>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+10"/>
        <source>Port exists</source>
        <translation>端口存在</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>The port %1 does not exist: check its name and that the adapter is plugged in.</source>
        <translation>端口 %1 不存在：请检查端口名称，以及适配器是否已插好。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 belongs to user %2 and group %3, mode %4.</source>
        <translation>%1 属于用户 %2 和组 %3，权限 %4。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 exists.</source>
        <translation>%1 存在。</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+19"/>
        <location line="+13"/>
        <location line="+7"/>
        <source>Port can be opened</source>
        <translation>端口可以打开</translation>
    </message>
    <message>
        <location line="-38"/>
        <source>%1 opens for reading and writing.</source>
        <translation>%1 可以读写打开。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Opening %1: %2</source>
        <translation>打开 %1：%2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>User %1 is not in group %2.</source>
        <translation>用户 %1 不在组 %2 中。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Join the group %1 that owns the port: sudo usermod -aG %1 %2, then log out and in again.</source>
        <translation>加入拥有该端口的组 %1：sudo usermod -aG %1 %2，然后注销并重新登录。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Group %1 owns the port but may not use it either.</source>
        <translation>组 %1 拥有该端口，但该组也无权使用它。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Only %1 may open it. Give the port to a group you are in with a udev rule, for example: SUBSYSTEM==&quot;tty&quot;, KERNEL==&quot;%2&quot;, GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;; then join that group.</source>
        <translation>只有 %1 可以打开它。请用 udev 规则把该端口交给您所在的组，例如：SUBSYSTEM==&quot;tty&quot;, KERNEL==&quot;%2&quot;, GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;；然后加入该组。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Permission denied: user %1 may not open %2.</source>
        <translation>权限不足：用户 %1 无权打开 %2。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No permission to open %1. %2</source>
        <translation>无权打开 %1。%2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Held by %1 (process %2).</source>
        <translation>被 %1（进程 %2）占用。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The system does not say which process holds it.</source>
        <translation>系统未说明是哪个进程占用了它。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is in use by another program.</source>
        <translation>%1 正被其他程序使用。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is busy: close the program that holds it, then try again.</source>
        <translation>%1 正忙：请关闭占用它的程序后重试。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 cannot be opened.</source>
        <translation>%1 无法打开。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 cannot be opened: %2.</source>
        <translation>%1 无法打开：%2。</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Also open in %1 (process %2).</source>
        <translation>%1（进程 %2）也打开了该端口。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Processes of other users could not be looked into.</source>
        <translation>无法查看其他用户的进程。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Other programs on the port</source>
        <translation>端口上的其他程序</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>ModemManager probes new serial ports for modems and brltty takes USB serial adapters for braille displays; either disturbs Modbus on the line.</source>
        <translation>ModemManager 会在新串口上探测调制解调器，brltty 会把 USB 串口适配器当作盲文显示器占用；二者都会干扰线路上的 Modbus 通信。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 uses the port.</source>
        <translation>%1 正在使用该端口。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 uses %2. Stop it (sudo systemctl stop ModemManager), or make it leave the port alone (a udev rule with ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;); remove brltty if no braille display is used.</source>
        <translation>%1 正在使用 %2。请停止它（sudo systemctl stop ModemManager），或让它不再碰该端口（udev 规则中加 ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;）；如不使用盲文显示器，请卸载 brltty。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>No other program has the port open.</source>
        <translation>没有其他程序打开该端口。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No other program of this user has the port open.</source>
        <translation>本用户没有其他程序打开该端口。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Other programs have the port open; they may take the replies.</source>
        <translation>其他程序也打开了该端口，它们可能会读走应答。</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>USB adapter latency timer</source>
        <translation>USB 适配器延迟定时器</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Not a USB adapter with a latency timer.</source>
        <translation>不是带延迟定时器的 USB 适配器。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 holds %2 ms.</source>
        <translation>%1 的值为 %2 毫秒。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The latency timer is %1 ms.</source>
        <translation>延迟定时器为 %1 毫秒。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The latency timer is %1 ms: each reply may wait up to %1 ms in the adapter (about %2 ms on average per request).</source>
        <translation>延迟定时器为 %1 毫秒：每个应答可能在适配器中等待最多 %1 毫秒（每次请求平均约 %2 毫秒）。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Set it to 1 ms until the adapter is unplugged: echo 1 | sudo tee %1</source>
        <translation>设为 1 毫秒（拔出适配器前有效）：echo 1 | sudo tee %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Or for good, with a udev rule: ACTION==&quot;add&quot;, SUBSYSTEM==&quot;usb-serial&quot;, KERNEL==&quot;%1&quot;, ATTR{latency_timer}=&quot;1&quot;</source>
        <translation>或用 udev 规则永久设置：ACTION==&quot;add&quot;, SUBSYSTEM==&quot;usb-serial&quot;, KERNEL==&quot;%1&quot;, ATTR{latency_timer}=&quot;1&quot;</translation>
    </message>
    <message>
        <location filename="../../model/connectiondoctorsearch.cpp" line="-87"/>
        <source>device %1 answers</source>
        <translation>设备 %1 应答</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>a gateway answers for id %1 with exception %2 (%3)</source>
        <translation>网关代 ID %1 以异常 %2（%3）应答</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>device %1 answers with exception %2 (%3)</source>
        <translation>设备 %1 以异常 %2（%3）应答</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>silence</source>
        <translation>无响应</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>bytes but no valid reply: %1</source>
        <translation>收到字节但没有有效应答：%1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the port failed: %1</source>
        <translation>端口出错：%1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>No device answers.</source>
        <translation>没有设备应答。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>One device answers.</source>
        <translation>一台设备应答。</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 devices answer.</source>
        <translation>%1 台设备应答。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Adapter echo</source>
        <translation>适配器回显</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Asked device %1 at %2: %3.</source>
        <translation>以 %2 询问设备 %1：%3。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The port failed when the request was sent.</source>
        <translation>发送请求时端口出错。</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+47"/>
        <source>%1 failed: %2.</source>
        <translation>%1 出错：%2。</translation>
    </message>
    <message>
        <location line="-41"/>
        <source>The adapter echoes what it sends: its own request came back. Set Adapter echo to Remove (tarvikctl --echo remove).</source>
        <translation>适配器会回显发出的数据：请求本身被送了回来。请把“适配器回显”设为“去除”（tarvikctl --echo remove）。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No echo: none of the request&apos;s own bytes came back.</source>
        <translation>无回显：请求本身的字节没有返回。</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Line settings</source>
        <translation>线路参数</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+86"/>
        <location line="+46"/>
        <location line="+116"/>
        <source>id %1 at %2</source>
        <translation>ID %1，%2</translation>
    </message>
    <message>
        <location line="-243"/>
        <source>The port failed during the search.</source>
        <translation>搜索过程中端口出错。</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+80"/>
        <source>%1: %2.</source>
        <translation>%1：%2。</translation>
    </message>
    <message>
        <location line="-75"/>
        <location line="+82"/>
        <source>%1, id %2: %3.</source>
        <translation>%1，ID %2：%3。</translation>
    </message>
    <message>
        <location line="-75"/>
        <source>Silence at %1.</source>
        <translation>以下参数下无响应：%1。</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Device %1 answers at the settings given, %2.</source>
        <translation>设备 %1 在给定参数 %2 下应答。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Device %1 answers at %2, not at the settings given (%3).</source>
        <translation>设备 %1 在 %2 下应答，而不是在给定参数（%3）下。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Bytes arrive, but never a valid frame at any rate and format.</source>
        <translation>收到了字节，但在任何波特率和格式下都没有有效帧。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Bytes arrive but never form a valid reply: A and B swapped, a wrong rate or format, or noise on the line. Check the wiring of A, B and ground, and the termination.</source>
        <translation>收到了字节但从未构成有效应答：A、B 接反，波特率或格式错误，或线路上有干扰。请检查 A、B 和地线的接线以及终端电阻。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The adapter&apos;s echo came back, so the PC&apos;s side of the line sends.</source>
        <translation>适配器的回显已返回，说明电脑一侧的线路能发送。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Nothing arrives at any rate, format or id.</source>
        <translation>在任何波特率、格式和 ID 下都没有收到任何数据。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Silence: nothing arrives at any rate, format or id from %1 to %2. Check the device&apos;s power, that A, B and ground reach it, and the adapter.</source>
        <translation>无响应：在任何波特率、格式以及 ID %1 到 %2 下都没有收到数据。请检查设备电源、A、B 和地线是否接到设备，以及适配器。</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>No id from %1 to %2 answers at %3.</source>
        <translation>%3 下 ID %1 到 %2 均无应答。</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+159"/>
        <source>Device ids</source>
        <translation>设备 ID</translation>
    </message>
    <message>
        <location line="-130"/>
        <source>Asked ids %1 to %2 at %3 in %4 s: %5 ms per question on average, each waiting up to %6 ms for an answer.</source>
        <translation>以 %3 询问了 ID %1 到 %2，用时 %4 秒：平均每次询问 %5 毫秒，每次最多等待应答 %6 毫秒。</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Asked ids %1 to %2 at %3 during the line search.</source>
        <translation>已在线路搜索中以 %3 询问了 ID %1 到 %2。</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+118"/>
        <source>Ids that answer: %1.</source>
        <translation>应答的 ID：%1。</translation>
    </message>
    <message>
        <location line="-113"/>
        <source>Ids whose replies arrive damaged while the others&apos; do not: %1. Two devices with the same id answer at once.</source>
        <translation>应答损坏而其他 ID 正常的 ID：%1。有两台相同 ID 的设备同时应答。</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+117"/>
        <source>Device %1 answers at %2. Use: %3</source>
        <translation>设备 %1 在 %2 下应答。请使用：%3</translation>
    </message>
    <message>
        <location line="-112"/>
        <source>Give each device an id of its own.</source>
        <translation>请为每台设备设置各自不同的 ID。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Host accepts the connection</source>
        <translation>主机接受连接</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Connecting to %1: %2</source>
        <translation>连接 %1：%2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 does not accept the connection.</source>
        <translation>%1 不接受连接。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Connection refused: nothing listens at %1. Check the address and port, and that the gateway or device is on.</source>
        <translation>连接被拒绝：%1 上没有服务在监听。请检查地址和端口，以及网关或设备是否已开启。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No answer from %1: check the address, the network and any firewall.</source>
        <translation>%1 没有响应：请检查地址、网络和防火墙。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 accepts the connection (%2 ms).</source>
        <translation>%1 接受连接（%2 毫秒）。</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Id %1: %2 (%3 ms).</source>
        <translation>ID %1：%2（%3 毫秒）。</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Device answers</source>
        <translation>设备应答</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device %1 answers.</source>
        <translation>设备 %1 应答。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A gateway answers, but not a device.</source>
        <translation>网关应答，但没有设备应答。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No answer to the likely ids.</source>
        <translation>常用 ID 均无应答。</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Asked ids %1 to %2 in %3 s: %4 ms per question on average, each waiting up to %5 ms for an answer.</source>
        <translation>询问了 ID %1 到 %2，用时 %3 秒：平均每次询问 %4 毫秒，每次最多等待应答 %5 毫秒。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ids the gateway answers for with exception 0A or 0B: %1.</source>
        <translation>网关以异常 0A 或 0B 代为应答的 ID：%1。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ids without an answer: %1.</source>
        <translation>无应答的 ID：%1。</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The gateway answers but no device behind it does: every id got exception 0A (path unavailable) or 0B (target failed to respond), or no answer. Check the gateway&apos;s serial side: wiring, rate and format, and the devices&apos; power and ids.</source>
        <translation>网关有应答，但其后没有任何设备应答：每个 ID 都得到异常 0A（路径不可用）或 0B（目标设备无响应），或没有应答。请检查网关的串口一侧：接线、波特率和格式，以及设备的电源和 ID。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 accepts the connection, but no id from %2 to %3 answers.</source>
        <translation>%1 接受连接，但 ID %2 到 %3 均无应答。</translation>
    </message>
</context>
<context>
    <name>ControlTagWidget</name>
    <message>
        <location filename="../../app/forms/controltagwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location filename="../../app/tabs/controltagwidget.cpp" line="+30"/>
        <source>Motion</source>
        <translation>运动</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Multi Pos</source>
        <translation>多段点位</translation>
    </message>
</context>
<context>
    <name>CurvePlanTabWidget</name>
    <message>
        <location filename="../../app/forms/curveplantabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Curve Plan</source>
        <translation>曲线规划</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Motion Profile Type</source>
        <translation>运动规划类型</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Acc Max</source>
        <translation>最大加速度</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+18"/>
        <location line="+18"/>
        <location line="+18"/>
        <source>0.01 r/s³</source>
        <translation>0.01 r/s³</translation>
    </message>
    <message>
        <location line="-47"/>
        <source>Dec Max</source>
        <translation>最大减速度</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Jerk 1 Max</source>
        <translation>最大加加速度1</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Jerk 2 Max</source>
        <translation>最大加加速度2</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Set</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>DeviceListWidget</name>
    <message>
        <location filename="../../app/pages/devicelistwidget.cpp" line="+251"/>
        <source>Answering</source>
        <translation>应答中</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Answering, with an alarm</source>
        <translation>应答中，有报警</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Silent: no answer</source>
        <translation>无响应</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Adapter unplugged</source>
        <translation>适配器已拔出</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Not polled yet</source>
        <translation>尚未轮询</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Verified</source>
        <translation>已校验</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Read-back differs</source>
        <translation>回读不一致</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sent, no answer</source>
        <translation>已发送，无应答</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Failed: %1</source>
        <translation>失败：%1</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>Broadcast to every device</source>
        <translation>广播到所有设备</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Device %1</source>
        <translation>设备 %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device %1, product ID %2</source>
        <translation>设备 %1，产品ID %2</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>Devices on the line</source>
        <translation>总线上的设备</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A write of a page goes to every ticked device, is read back and gets a result per device; with none ticked it goes to the selected device alone.</source>
        <translation>页面的写入发送到每个勾选的设备，并逐个回读，每个设备显示各自的结果；未勾选任何设备时只写入当前选中的设备。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Set on all selected</source>
        <translation>设置到所有选中</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Id 0 is a broadcast: every write goes to every device at once, and no device answers, so nothing is read back.</source>
        <translation>站号 0 为广播：每次写入同时发送到所有设备，设备不应答，因此不回读。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Compare devices...</source>
        <translation>比较设备...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear results</source>
        <translation>清除结果</translation>
    </message>
</context>
<context>
    <name>DeviceSession</name>
    <message>
        <location filename="../../model/devicesessionwork.cpp" line="+104"/>
        <source>the connection ended before the device answered</source>
        <translation>设备应答前连接已结束</translation>
    </message>
    <message>
        <location filename="../../model/devicesessionhistory.cpp" line="+16"/>
        <source>the history was switched before the device answered</source>
        <translation>设备应答前历史记录已切换</translation>
    </message>
</context>
<context>
    <name>DiagnoseDialog</name>
    <message>
        <location filename="../../app/connect/diagnosedialog.cpp" line="+135"/>
        <source>Stopping after the current question...</source>
        <translation>当前询问结束后停止……</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>OK</source>
        <translation>正常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Skipped</source>
        <translation>跳过</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Asking %1</source>
        <translation>正在询问 %1</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Diagnose connection</source>
        <translation>诊断连接</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Checking %1 at %2, device %3. Nothing is written to the device.</source>
        <translation>正在以 %2 检查 %1，设备 %3。不会向设备写入任何数据。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Checking %1, device %2. Nothing is written to the device.</source>
        <translation>正在检查 %1，设备 %2。不会向设备写入任何数据。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Result</source>
        <translation>结果</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Check and evidence</source>
        <translation>检查项与依据</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Verdict</source>
        <translation>结论</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Working...</source>
        <translation>正在检查……</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply these settings</source>
        <translation>应用这些参数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>DigitalIOTabWidget</name>
    <message>
        <location filename="../../app/forms/digitaliotabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Digital IO Mode</source>
        <translation>数字IO模式</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Digital IO Parameters</source>
        <translation>数字IO参数</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>DIO Window Time</source>
        <translation>DIO窗口时间</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Digital Input</source>
        <translation>数字输入</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+208"/>
        <source>Logic</source>
        <translation>逻辑</translation>
    </message>
    <message>
        <location line="-201"/>
        <location line="+208"/>
        <source>Function</source>
        <translation>功能</translation>
    </message>
    <message>
        <location line="-201"/>
        <source>Input 1</source>
        <translation>输入1</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Input 2</source>
        <translation>输入2</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Input 3</source>
        <translation>输入3</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Input 4</source>
        <translation>输入4</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Input 5</source>
        <translation>输入5</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Input 6</source>
        <translation>输入6</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Input 7</source>
        <translation>输入7</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Input 8</source>
        <translation>输入8</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Digital Output</source>
        <translation>数字输出</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Output 1</source>
        <translation>输出1</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Output 2</source>
        <translation>输出2</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Output 3</source>
        <translation>输出3</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Output 4</source>
        <translation>输出4</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Output 5</source>
        <translation>输出5</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Output 6</source>
        <translation>输出6</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Output 7</source>
        <translation>输出7</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Output 8</source>
        <translation>输出8</translation>
    </message>
    <message>
        <location filename="../../app/pages/digitaliotabwidget.cpp" line="+111"/>
        <source>Update DIO Mode</source>
        <translation>更新数字IO模式</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Update DI%1 Logic</source>
        <translation>更新DI%1逻辑</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Update DI%1 Func</source>
        <translation>更新DI%1功能</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Update DO%1 Logic</source>
        <translation>更新DO%1逻辑</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Update DO%1 Func</source>
        <translation>更新DO%1功能</translation>
    </message>
</context>
<context>
    <name>DoctorProbe</name>
    <message>
        <location filename="../../model/doctorprobe.cpp" line="+28"/>
        <source>the connection settings are not usable</source>
        <translation>连接参数不可用</translation>
    </message>
</context>
<context>
    <name>DynamicLineChartView</name>
    <message>
        <location filename="../../app/pages/dynamiclinechartview.cpp" line="+157"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Value</source>
        <translation>数值</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>The picture could not be made</source>
        <translation>无法生成图片</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Export visible window as PNG...</source>
        <translation>将可见窗口导出为 PNG...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export visible window as CSV...</source>
        <translation>将可见窗口导出为 CSV...</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+10"/>
        <source>Export chart</source>
        <translation>导出图表</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>PNG pictures (*.png)</source>
        <translation>PNG 图片 (*.png)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV 文件 (*.csv)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The chart was not exported</source>
        <translation>图表未导出</translation>
    </message>
</context>
<context>
    <name>FileSaver</name>
    <message>
        <location filename="../../model/filesaver.cpp" line="+9"/>
        <source>File path is empty</source>
        <translation>文件路径为空</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is not a regular file (a device, pipe or folder); it was left untouched</source>
        <translation>%1 不是普通文件（设备、管道或文件夹）；未对其做任何更改</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+20"/>
        <source>Cannot open file for writing: %1</source>
        <translation>无法打开文件进行写入：%1</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+8"/>
        <source>Cannot write file: %1</source>
        <translation>无法写入文件：%1</translation>
    </message>
</context>
<context>
    <name>FindDevicesWidget</name>
    <message>
        <location filename="../../app/connect/finddeviceswidget.cpp" line="+364"/>
        <source>The ids are not a list of ids 1..247 such as 1-247 or 1,4,7-9.</source>
        <translation>站号不是 1..247 的列表，例如 1-247 或 1,4,7-9。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>This connect mode cannot be searched.</source>
        <translation>此连接模式无法查找设备。</translation>
    </message>
    <message>
        <location line="-31"/>
        <source>Asking id %1 on %2 (%3 of %4)...</source>
        <translation>正在 %2 上询问站号 %1（%3/%4）……</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cancelled after %1 of %2 ids: %3 device(s) found on %4.</source>
        <translation>已在询问 %1/%2 个站号后取消：在 %4 上找到 %3 台设备。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No device answered on %1.</source>
        <translation>%1 上没有设备应答。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 device(s) found on %2.</source>
        <translation>在 %2 上找到 %1 台设备。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>A gateway answered for %1 other id(s) with exception 0A/0B: no device behind it responds there.</source>
        <translation>网关以异常 0A/0B 代答了另外 %1 个站号：其后没有设备应答。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The search could not start on %1: %2</source>
        <translation>无法在 %1 上开始查找：%2</translation>
    </message>
    <message>
        <location line="+21"/>
        <location line="+5"/>
        <source>Find devices</source>
        <translation>查找设备</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Ids</source>
        <translation>站号</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The ids to ask: one id, a range A-B or a list such as 1,4,7-9</source>
        <translation>要询问的站号：单个站号、范围 A-B 或列表，例如 1,4,7-9</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device ID range</source>
        <translation>设备ID范围</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ask only the ids of Device ID and Device Num</source>
        <translation>只询问设备ID和设备数量所指的站号</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The connection is being made: search once it is up, or disconnect</source>
        <translation>正在建立连接：连接建立后再搜索，或先断开连接</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ask the ids on the connected line, between the connection&apos;s own requests, and list each gripper that answers</source>
        <translation>在已连接的线路上、于连接自身的请求之间询问这些 ID，并列出每个应答的夹爪</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ask the ids on the line set above and list each gripper that answers</source>
        <translation>在上面设置的线路上询问各站号，并列出每个应答的夹爪</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Id</source>
        <translation>站号</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Model</source>
        <translation>型号</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Product ID</source>
        <translation>产品ID</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Firmware</source>
        <translation>固件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Line</source>
        <translation>线路</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateFlow</name>
    <message>
        <location filename="../../transfer/firmwareupdateflow.cpp" line="+134"/>
        <source>No Modbus connection: the parameters cannot be backed up</source>
        <translation>没有 Modbus 连接：无法备份参数</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cannot read the device&apos;s identity: %1</source>
        <translation>无法读取设备标识：%1</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+106"/>
        <source>Cannot read the parameters: %1</source>
        <translation>无法读取参数：%1</translation>
    </message>
    <message>
        <location line="-103"/>
        <source>Cannot create the folder %1</source>
        <translation>无法创建文件夹 %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Cannot save the backup %1: %2</source>
        <translation>无法保存备份 %1：%2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>No Modbus connection: the restart command cannot be sent</source>
        <translation>没有 Modbus 连接：无法发送重启命令</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The restart command was not accepted: %1</source>
        <translation>重启命令未被接受：%1</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+35"/>
        <location line="+118"/>
        <source>Stopped by the user</source>
        <translation>已被用户停止</translation>
    </message>
    <message>
        <location line="-152"/>
        <source>The boot loader did not ask for the firmware within %1 s on %2</source>
        <translation>引导程序在 %1 秒内未在 %2 上请求固件</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>No Modbus connection to restore</source>
        <translation>没有可恢复的 Modbus 连接</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The device did not answer within %1 s after the update: %2</source>
        <translation>升级后设备在 %1 秒内无应答：%2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>There is no backup to compare with</source>
        <translation>没有可供比较的备份</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>%1: no Modbus connection</source>
        <translation>%1：没有 Modbus 连接</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Ending the connection on %1...</source>
        <translation>正在结束 %1 上的连接...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Backing up the parameters...</source>
        <translation>正在备份参数...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restarting the device and waiting for its boot loader on %1...</source>
        <translation>正在重启设备并等待 %1 上的引导程序...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Waiting up to %1 s for the boot loader to ask for the firmware on %2...</source>
        <translation>正在等待 %2 上的引导程序请求固件（最多 %1 秒）...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Sending the firmware on %1...</source>
        <translation>正在通过 %1 发送固件...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Waiting for the device to answer again (up to %1 s)...</source>
        <translation>正在等待设备重新应答（最多 %1 秒）...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Comparing the parameters with the backup...</source>
        <translation>正在将参数与备份比较...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restoring the parameters...</source>
        <translation>正在恢复参数...</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>The restart command needs a Modbus connection to the device. Connect first, or put the device into its boot loader and update without the restart command.</source>
        <translation>重启命令需要与设备的 Modbus 连接。请先连接，或让设备进入引导程序后不发送重启命令直接升级。</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>The connection has let go of the line.</source>
        <translation>连接已释放线路。</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>The parameters are backed up in %1</source>
        <translation>参数已备份到 %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The device accepted the restart command.</source>
        <translation>设备已接受重启命令。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The boot loader asks for the firmware.</source>
        <translation>引导程序正在请求固件。</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The device answers again: driver version %1 → %2</source>
        <translation>设备已重新应答：驱动版本 %1 → %2</translation>
    </message>
    <message numerus="yes">
        <location line="+15"/>
        <source>%n parameter(s) differ from the backup.</source>
        <translation>
            <numerusform>%n 个参数与备份不同。</numerusform>
        </translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1 of %2 parameters restored and read back.</source>
        <translation>已恢复并回读 %2 个参数中的 %1 个。</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>The firmware was sent.</source>
        <translation>固件已发送。</translation>
    </message>
    <message>
        <location line="-282"/>
        <source>Saving to power-off storage: %1</source>
        <translation>保存到掉电存储：%1</translation>
    </message>
</context>
<context>
    <name>Global</name>
    <message>
        <location filename="../../app/global.cpp" line="+42"/>
        <source>Changes need sign-in: sign in to change the device</source>
        <translation>更改需要登录：请登录后再更改设备</translation>
    </message>
</context>
<context>
    <name>HistoryPage</name>
    <message>
        <location filename="../../app/diag/historypage.cpp" line="+205"/>
        <source>Connect to the device first.</source>
        <translation>请先连接设备。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The history holds no snapshot of %1 at or before %2.</source>
        <translation>历史记录中没有 %1 在 %2 或之前的快照。</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 as of %2</source>
        <translation>%1（截至 %2）</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Export history</source>
        <translation>导出历史记录</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV 文件 (*.csv)</translation>
    </message>
    <message numerus="yes">
        <location line="+7"/>
        <source>%n record(s) exported to %1</source>
        <translation>
            <numerusform>已将 %n 条记录导出到 %1</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The history could not be exported: %1</source>
        <translation>无法导出历史记录：%1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>No history database is open.</source>
        <translation>未打开历史数据库。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The history could not be read: %1</source>
        <translation>无法读取历史记录：%1</translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>%n record(s) from the plant database %1</source>
        <translation>
            <numerusform>来自工厂数据库 %1 的 %n 条记录</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n record(s) of this station only: the plant database %1 does not answer</source>
        <translation>
            <numerusform>仅本工作站的 %n 条记录：工厂数据库 %1 无响应</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>%n record(s) of this station</source>
        <translation>
            <numerusform>本工作站的 %n 条记录</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Device (product ID)</source>
        <translation>设备（产品 ID）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Register</source>
        <translation>寄存器</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>name or address, e.g. 0x0500</source>
        <translation>名称或地址，例如 0x0500</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Until</source>
        <translation>至</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All outcomes</source>
        <translation>全部结果</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Search</source>
        <translation>查询</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export CSV...</source>
        <translation>导出 CSV...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Compares the connected device with the chosen record&apos;s device as it was at that time</source>
        <translation>将已连接的设备与所选记录的设备在当时的状态进行比较</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Writes back, with read-back, what differs from the chosen record&apos;s device as it was at that time</source>
        <translation>将与所选记录的设备在当时状态不同的参数写回并回读校验</translation>
    </message>
    <message>
        <location line="-108"/>
        <location line="+104"/>
        <source>Compare with the device...</source>
        <translation>与设备比较...</translation>
    </message>
    <message>
        <location line="-104"/>
        <location line="+107"/>
        <source>Restore as of...</source>
        <translation>恢复到某一时刻...</translation>
    </message>
</context>
<context>
    <name>HistoryTableModel</name>
    <message>
        <location filename="../../app/diag/historytablemodel.cpp" line="+19"/>
        <source>Verified</source>
        <translation>已校验</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Differs</source>
        <translation>不一致</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Refused</source>
        <translation>已拒绝</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Written, not read back</source>
        <translation>已写入，未回读</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Serial number %1</source>
        <translation>序列号 %1</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>%1, id %2</source>
        <translation>%1，站号 %2</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Line</source>
        <translation>线路</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Register</source>
        <translation>寄存器</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Before</source>
        <translation>写前</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Written</source>
        <translation>写入</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Read back</source>
        <translation>回读</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Outcome</source>
        <translation>结果</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Path</source>
        <translation>途径</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Program</source>
        <translation>程序</translation>
    </message>
</context>
<context>
    <name>ImportProgressDialog</name>
    <message>
        <location filename="../../app/forms/importprogressdialog.ui" line="+14"/>
        <source>Config Import</source>
        <translation>配置导入</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Region Import</source>
        <translation>区域导入</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Register Import</source>
        <translation>寄存器导入</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>LinePanel</name>
    <message>
        <location filename="../../app/diag/linepanel.cpp" line="+67"/>
        <source>Requests</source>
        <translation>请求</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Answered</source>
        <translation>已应答</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No answer</source>
        <translation>无应答</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Garbled</source>
        <translation>乱码</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Bad CRC</source>
        <translation>CRC 错误</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Exceptions</source>
        <translation>异常应答</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Other device answered</source>
        <translation>其他设备应答</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Late replies discarded</source>
        <translation>丢弃的迟到应答</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Other failures</source>
        <translation>其他故障</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Echoes removed</source>
        <translation>已去除的回显</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Stale bytes discarded</source>
        <translation>已丢弃的过期字节</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>Bytes in front of replies that belonged to no reply of theirs (the tail of an earlier reply, noise), passed over without failing a request</source>
        <translation>回复前面不属于该回复的字节（较早回复的尾部、噪声），已跳过，请求不因此失败</translation>
    </message>
    <message>
        <location line="-61"/>
        <source>Round trip, median</source>
        <translation>往返时间，中位数</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Round trip, 95th percentile</source>
        <translation>往返时间，第 95 百分位</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Round trip, maximum</source>
        <translation>往返时间，最大值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Suggested response timeout</source>
        <translation>建议的响应超时</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>no answers yet</source>
        <translation>尚无应答</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+53"/>
        <source>%1 ms</source>
        <translation>%1 毫秒</translation>
    </message>
    <message>
        <location line="-48"/>
        <source>Line</source>
        <translation>线路</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start counting afresh</source>
        <translation>重新开始计数</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1: %2</source>
        <comment>exception code: count</comment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 %2: %3</source>
        <comment>exception code, name: count</comment>
        <translation>%1 %2：%3</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 (%2)</source>
        <comment>total (by code)</comment>
        <translation>%1（%2）</translation>
    </message>
    <message numerus="yes">
        <location line="+15"/>
        <source>Of the last %n answer(s)</source>
        <translation>
            <numerusform>最近 %n 次应答</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The 99th percentile of the round trips with half again as margin, at least %1 ms</source>
        <translation>往返时间的第 99 百分位加上一半余量，至少 %1 毫秒</translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>after %n answer(s)</source>
        <translation>
            <numerusform>%n 次应答后</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LiveRecorder</name>
    <message>
        <location filename="../../model/liverecorder.cpp" line="+63"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Elapsed (s)</source>
        <translation>经过时间 (s)</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>The file is not open for writing</source>
        <translation>文件未以写入方式打开</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No register chosen</source>
        <translation>未选择寄存器</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 is not a live register</source>
        <translation>%1 不是实时寄存器</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>Writing the file failed: %1</source>
        <translation>写入文件失败：%1</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <location filename="../../app/main.cpp" line="+145"/>
        <location filename="../../shell/settingswarning.cpp" line="+9"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../../shell/settingswarning.cpp" line="+5"/>
        <source>This program requires administrator privileges</source>
        <translation>本程序需要管理员权限</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../../shell/settingswarning.cpp" line="+5"/>
        <source>Please right click to run as administrator</source>
        <translation>请右键单击，以管理员身份运行</translation>
    </message>
</context>
<context>
    <name>MainWidget</name>
    <message>
        <location filename="../../app/forms/mainwidget.ui" line="+7"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location filename="../../app/mainwidget.cpp" line="+253"/>
        <source>The device has been disconnected.</source>
        <comment>Disconnect</comment>
        <translation>设备已断开连接。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The device is connected.</source>
        <comment>Connected</comment>
        <translation>设备已连接。</translation>
    </message>
    <message>
        <location line="+74"/>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Control</source>
        <translation>控制</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>History</source>
        <translation>历史记录</translation>
    </message>
    <message>
        <location line="+112"/>
        <source>Live reading every %1 ms: limited by the line at %2 baud</source>
        <translation>实时读取周期 %1 ms：受 %2 波特率线路限制</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Live reading every %1 ms: limited by the device&apos;s reply time</source>
        <translation>实时读取周期 %1 ms：受设备应答时间限制</translation>
    </message>
    <message>
        <location line="-217"/>
        <source>Adapter %1 is back: connecting again...</source>
        <translation>适配器 %1 已重新接入：正在重新连接...</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Adapter %1 is back: the device is connected again.</source>
        <translation>适配器 %1 已重新接入：设备已重新连接。</translation>
    </message>
    <message>
        <location line="+113"/>
        <source>Adapter unplugged: %1. The connection resumes when it is plugged in again.</source>
        <translation>适配器已拔出：%1。重新插入后将自动恢复连接。</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Adapter %1 is back; the connection settings have changed, so it was not connected again.</source>
        <translation>适配器 %1 已重新接入；连接设置已更改，因此未重新连接。</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Disconnected: no longer waiting for adapter %1.</source>
        <translation>已断开：不再等待适配器 %1。</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../../app/mainwindow.cpp" line="+368"/>
        <source>Bus monitor</source>
        <translation>总线监视</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Version: %1 </source>
        <translation>版本：%1 </translation>
    </message>
    <message numerus="yes">
        <location line="+30"/>
        <source>%n history record(s) waiting for the plant database</source>
        <translation>
            <numerusform>%n 条历史记录等待写入工厂数据库</numerusform>
        </translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Sign Out</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Are you sure you want to sign out?</source>
        <translation>确定要退出登录吗？</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Sign In</source>
        <translation>登录</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please enter the password.</source>
        <translation>请输入密码。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sign In Failed</source>
        <translation>登录失败</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Program Exit</source>
        <translation>程序退出</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Progressing using %1 thread(s)...</source>
        <translation>正在使用%1个线程处理...</translation>
    </message>
    <message>
        <location line="-101"/>
        <source>Live reading is paused; only the status word is read.</source>
        <translation>实时读取已暂停；仅读取状态字。</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Sent frames</source>
        <translation>发送帧</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Traffic</source>
        <translation>通信记录</translation>
    </message>
</context>
<context>
    <name>MainWindowPrivate</name>
    <message>
        <location line="-9"/>
        <source>ToolBar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+5"/>
        <source>Monitor</source>
        <translation>监视器</translation>
    </message>
    <message>
        <location line="-4"/>
        <location line="+5"/>
        <source>Console</source>
        <translation>控制台</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Change Log</source>
        <translation>更新日志</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Theme</source>
        <translation>主题</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Login</source>
        <translation>登录</translation>
    </message>
</context>
<context>
    <name>ModbusRTUWidget</name>
    <message>
        <location filename="../../app/forms/modbusrtuwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Connect Settings - Modbus RTU</source>
        <translation>连接设置 - Modbus RTU</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Baud Rate</source>
        <translation>波特率</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Data bits</source>
        <translation>数据位</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Parity</source>
        <translation>校验位</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Stop Bits</source>
        <translation>停止位</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Device ID</source>
        <translation>设备ID</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Device Num</source>
        <translation>设备数量</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Adapter echo</source>
        <translation>适配器回显</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Two-wire RS-485 adapters often hand back what they send. Auto recognises that copy and removes it; Remove always expects it; Off takes the line&apos;s bytes as they come</source>
        <translation>两线制 RS-485 适配器常会回传其发送的数据。“自动”识别并去除这份回显；“去除”总是预期有回显；“关闭”按线路上收到的字节原样处理</translation>
    </message>
    <message>
        <location filename="../../app/connect/modbusrtuwidget.cpp" line="+29"/>
        <location line="+232"/>
        <source>None</source>
        <translation>无校验</translation>
    </message>
    <message>
        <location line="-231"/>
        <location line="+232"/>
        <source>Odd</source>
        <translation>奇校验</translation>
    </message>
    <message>
        <location line="-231"/>
        <location line="+232"/>
        <source>Even</source>
        <translation>偶校验</translation>
    </message>
    <message>
        <location line="-229"/>
        <location line="+230"/>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <location line="-229"/>
        <location line="+230"/>
        <source>Remove</source>
        <translation>去除</translation>
    </message>
    <message>
        <location line="-229"/>
        <location line="+230"/>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="-44"/>
        <source>No serial port is chosen.</source>
        <translation>未选择串口。</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>No permission to open %1. Add your user to the group &quot;%2&quot; (sudo usermod -aG %2 $USER) and log in again.</source>
        <translation>没有权限打开%1。请将用户加入用户组&quot;%2&quot;（sudo usermod -aG %2 $USER）后重新登录。</translation>
    </message>
    <message>
        <location filename="../../app/forms/modbusrtuwidget.ui" line="-12"/>
        <source>Retries</source>
        <translation>重试次数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How often a request without an answer or with a damaged reply is sent again before the connection counts as lost</source>
        <translation>请求无应答或应答损坏时重新发送的次数，超过后视为连接断开</translation>
    </message>
    <message>
        <location line="-60"/>
        <source>A listed port or the path of any serial device, such as a virtual line</source>
        <translation>列表中的端口，或任意串口设备的路径（例如虚拟串口）</translation>
    </message>
    <message>
        <location filename="../../app/connect/modbusrtuwidget.cpp" line="-66"/>
        <source>not present</source>
        <translation>不存在</translation>
    </message>
</context>
<context>
    <name>MonitorWidget</name>
    <message>
        <location filename="../../app/forms/monitorwidget.ui" line="+7"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Position Chart</source>
        <translation>位置曲线</translation>
    </message>
    <message>
        <location line="+10"/>
        <location filename="../../app/pages/monitorwidget.cpp" line="+100"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>User Unit</source>
        <translation>用户单位</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Speed Chart</source>
        <translation>速度曲线</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Current Chart</source>
        <translation>电流曲线</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Current</source>
        <translation>电流</translation>
    </message>
    <message>
        <location filename="../../app/pages/monitorwidget.cpp" line="+0"/>
        <source>Position(%)</source>
        <translation>位置(%)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Speed(0.01 r/s)</source>
        <translation>速度(0.01 r/s)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Speed(%)</source>
        <translation>速度(%)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current(0.01 A)</source>
        <translation>电流(0.01 A)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Current(%)</source>
        <translation>电流(%)</translation>
    </message>
</context>
<context>
    <name>MotionTabWidget</name>
    <message>
        <location filename="../../app/forms/motiontabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Force</source>
        <translation>力矩</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Up Slope</source>
        <translation>上升斜率</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+15"/>
        <source>‰</source>
        <translation>‰</translation>
    </message>
    <message>
        <location line="-12"/>
        <source>Down Slope</source>
        <translation>下降斜率</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Go</source>
        <translation>运行</translation>
    </message>
    <message>
        <location filename="../../app/pages/motiontabwidget.cpp" line="+230"/>
        <source>Enable the drive first</source>
        <translation>请先使能驱动器</translation>
    </message>
    <message>
        <location line="-54"/>
        <location line="+1"/>
        <location line="+110"/>
        <location line="+1"/>
        <source>unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <location filename="../../app/forms/motiontabwidget.ui" line="-8"/>
        <source>Jog back</source>
        <translation>点动后退</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Jog forward</source>
        <translation>点动前进</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Step</source>
        <translation>步长</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>How far one click of a jog button moves the gripper</source>
        <translation>点动按钮每点击一次夹爪移动的距离</translation>
    </message>
    <message>
        <location filename="../../app/pages/motiontabwidget.cpp" line="-25"/>
        <source>The gripper&apos;s position has not been read yet</source>
        <translation>尚未读取到夹爪的位置</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The gripper is at the position limit</source>
        <translation>夹爪已到达位置极限</translation>
    </message>
</context>
<context>
    <name>MotorBaseTabWidget</name>
    <message>
        <location filename="../../app/forms/motorbasetabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Pos Parameters</source>
        <translation>位置参数</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Position Min</source>
        <translation>最小位置</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Position Max</source>
        <translation>最大位置</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Position Mapping Min</source>
        <translation>位置映射最小值</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Position Mapping Max</source>
        <translation>位置映射最大值</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Pos Window</source>
        <translation>位置窗口</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Pos Window Time</source>
        <translation>位置窗口时间</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+285"/>
        <location line="+29"/>
        <location line="+109"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location line="-401"/>
        <location line="+62"/>
        <location line="+97"/>
        <location line="+155"/>
        <location line="+109"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location line="-416"/>
        <location line="+62"/>
        <location line="+97"/>
        <location line="+155"/>
        <location line="+109"/>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <location line="-411"/>
        <source>Gear Ratio</source>
        <translation>齿轮比</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Motor Revolutions</source>
        <translation>电机转数</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Shaft Revolutions</source>
        <translation>轴转数</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Encoder Parameters</source>
        <translation>编码器参数</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>SPI Encoder Resolution</source>
        <translation>SPI编码器分辨率</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>ABZ Encoder Act Lines</source>
        <translation>ABZ编码器实际线数</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>lines</source>
        <translation>线</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Motor Single Cycle pulse</source>
        <translation>电机单圈脉冲</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>pulse</source>
        <translation>脉冲</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Encoder Type</source>
        <translation>编码器类型</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>Speed Parameters</source>
        <translation>速度参数</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Speed Max</source>
        <translation>最大速度</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>0.01 r/s</source>
        <translation>0.01 r/s</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Speed Mapping Min</source>
        <translation>速度映射最小值</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Speed Mapping Max</source>
        <translation>速度映射最大值</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Speed Window</source>
        <translation>速度窗口</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Speed Window Time</source>
        <translation>速度窗口时间</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Zero Speed Window</source>
        <translation>零速窗口</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Zero Speed Window Time</source>
        <translation>零速窗口时间</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Current Parameters</source>
        <translation>电流参数</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Current Max</source>
        <translation>最大电流</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>0.01 A</source>
        <translation>0.01 A</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Current Mapping Min</source>
        <translation>电流映射最小值</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Current Mapping Max</source>
        <translation>电流映射最大值</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Current Window</source>
        <translation>电流窗口</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Current Window Time</source>
        <translation>电流窗口时间</translation>
    </message>
</context>
<context>
    <name>MultiPosTabWidget</name>
    <message>
        <location filename="../../app/forms/multipostabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Multi Pos Settings</source>
        <translation>多段点位设置</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../../app/pages/multipostabwidget.cpp" line="+303"/>
        <source>Run Mode</source>
        <translation>运行模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../../app/pages/multipostabwidget.cpp" line="+17"/>
        <source>Resume Mode</source>
        <translation>恢复模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Running Stauts</source>
        <translation>运行状态</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Multi Pos Operation</source>
        <translation>多段点位操作</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Start</source>
        <comment>MultiPosStart</comment>
        <translation>开始</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>End</source>
        <comment>MultiPosEnd</comment>
        <translation>结束</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Run Data</source>
        <translation>运行数据</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../../app/pages/multipostabwidget.cpp" line="+4"/>
        <source>Cycle Num</source>
        <translation>循环次数</translation>
    </message>
    <message>
        <location line="+10"/>
        <location filename="../../app/pages/multipostabwidget.cpp" line="-25"/>
        <source>Update Mode</source>
        <translation>更新模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pos Num</source>
        <translation>点位号</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location filename="../../app/pages/multipostabwidget.cpp" line="+8"/>
        <source>Select Start</source>
        <translation>起始选段</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Select End</source>
        <translation>结束选段</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Run Select</source>
        <translation>运行选择</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Point Teach</source>
        <translation>点位示教</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>The number of cycles is 0.</source>
        <translation>循环次数为0。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Current cycle mode has a cycle number of &lt;u style=&quot;color: rgb(255,0,0)&quot;&gt;0&lt;/u&gt;. Please set it to a &lt;u style=&quot;color: rgb(0,255,0)&quot;&gt;positive integer&lt;/u&gt;.</source>
        <translation>当前循环模式的循环次数为&lt;u style=&quot;color: rgb(255,0,0)&quot;&gt;0&lt;/u&gt;，请设置为&lt;u style=&quot;color: rgb(0,255,0)&quot;&gt;正整数&lt;/u&gt;。</translation>
    </message>
</context>
<context>
    <name>MultiPosTableView</name>
    <message>
        <location filename="../../app/pages/multipostableview.cpp" line="+77"/>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Force</source>
        <translation>力矩</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>UpSlope(‰)</source>
        <translation>上升斜率(‰)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>DownSlope(‰)</source>
        <translation>下降斜率(‰)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Wait(ms)</source>
        <translation>等待(ms)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Comment</source>
        <translation>备注</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Function</source>
        <translation>功能</translation>
    </message>
    <message>
        <location line="+75"/>
        <location line="+16"/>
        <source>Teach</source>
        <translation>示教</translation>
    </message>
    <message>
        <location line="-13"/>
        <location line="+15"/>
        <source>Go</source>
        <translation>运行</translation>
    </message>
</context>
<context>
    <name>MultiPosTeachDialog</name>
    <message>
        <location filename="../../app/forms/multiposteachdialog.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+3"/>
        <location line="+3"/>
        <source>unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Force</source>
        <translation>力矩</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Up Slope</source>
        <translation>上升斜率</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+3"/>
        <source>‰</source>
        <translation>‰</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Down Slope</source>
        <translation>下降斜率</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>NetworkSettingsWidget</name>
    <message>
        <location filename="../../app/forms/networksettingswidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Server IP</source>
        <translation>服务器IP</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Timeout</source>
        <translation>超时</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Device ID</source>
        <translation>设备ID</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Device Num</source>
        <translation>设备数量</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Retries</source>
        <translation>重试次数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How often a request without an answer or with a damaged reply is sent again before the connection counts as lost</source>
        <translation>请求无应答或应答损坏时重新发送的次数，超过后视为连接断开</translation>
    </message>
    <message>
        <location filename="../../app/connect/networksettingswidget.cpp" line="+103"/>
        <source>Connect Settings - Modbus ROT</source>
        <translation>连接设置 - Modbus ROT</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connect Settings - Modbus TCP</source>
        <translation>连接设置 - Modbus TCP</translation>
    </message>
</context>
<context>
    <name>PIDTabWidget</name>
    <message>
        <location filename="../../app/forms/pidtabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>PL</source>
        <translation>PL</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>KP</source>
        <translation>KP</translation>
    </message>
    <message>
        <location line="-447"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>KI</source>
        <translation>KI</translation>
    </message>
    <message>
        <location line="-447"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>KD</source>
        <translation>KD</translation>
    </message>
    <message>
        <location line="-447"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>Min</source>
        <translation>最小值</translation>
    </message>
    <message>
        <location line="-447"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>Max</source>
        <translation>最大值</translation>
    </message>
    <message>
        <location line="-447"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location line="-447"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>Integral</source>
        <translation>积分</translation>
    </message>
    <message>
        <location line="-432"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location line="-450"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <location line="-445"/>
        <source>DCL</source>
        <translation>DCL</translation>
    </message>
    <message>
        <location line="+110"/>
        <source>WVL</source>
        <translation>WVL</translation>
    </message>
    <message>
        <location line="+127"/>
        <source>VL</source>
        <translation>VL</translation>
    </message>
    <message>
        <location line="+110"/>
        <source>QCL</source>
        <translation>QCL</translation>
    </message>
</context>
<context>
    <name>ParameterApplySession</name>
    <message>
        <location filename="../../model/parameterapplysession.cpp" line="+78"/>
        <source>Pending</source>
        <translation>等待中</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Writing</source>
        <translation>正在写入</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Written and verified</source>
        <translation>已写入并校验</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Written, read-back differs</source>
        <translation>已写入，回读值不同</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not written</source>
        <translation>未写入</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sent, not read back</source>
        <translation>已发送，未回读</translation>
    </message>
    <message>
        <location line="+105"/>
        <source>it could not be sent: %1</source>
        <translation>无法发送：%1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The write was refused</source>
        <translation>写入被拒绝</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>a broadcast gets no answer, so it was not read back</source>
        <translation>广播没有应答，因此未回读</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Written, but reading it back failed: %1</source>
        <translation>已写入，但回读失败：%1</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>no answer</source>
        <translation>无应答</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The device keeps a different value</source>
        <translation>设备保留了不同的值</translation>
    </message>
    <message>
        <location line="-203"/>
        <source>the device is not connected</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <location line="+153"/>
        <location line="+37"/>
        <source>not sent after an earlier entry failed</source>
        <translation>前面的条目失败后未发送</translation>
    </message>
    <message>
        <location line="-3"/>
        <location line="+31"/>
        <source>the connection ended</source>
        <translation>连接已断开</translation>
    </message>
    <message>
        <location line="-106"/>
        <location line="+33"/>
        <source>the connection ended before it was sent</source>
        <translation>发送前连接已断开</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>cancelled</source>
        <translation>已取消</translation>
    </message>
</context>
<context>
    <name>ParameterCompareDialog</name>
    <message>
        <location filename="../../app/diag/parametercomparedialog.cpp" line="+221"/>
        <source>Changes since connecting</source>
        <translation>连接以来的更改</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Compare with file</source>
        <translation>与文件比较</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>The device now, compared with its values when the program connected</source>
        <translation>设备当前值与程序连接时的值比较</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The device compared with the file %1</source>
        <translation>设备与文件 %1 比较</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Show</source>
        <translation>显示</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Only differing</source>
        <translation>仅不同项</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read again</source>
        <translation>重新读取</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Region</source>
        <translation>区域</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Register</source>
        <translation>寄存器</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Device value</source>
        <translation>设备值</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>Compare devices</source>
        <translation>比较设备</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device %1 compared with device %2, the reference; the devices&apos; own ids are not compared</source>
        <translation>设备 %1 与参考设备 %2 比较；设备自身的站号不参与比较</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Reference device</source>
        <translation>参考设备</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Compared device</source>
        <translation>比较设备</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Value at connection</source>
        <translation>连接时的值</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>File value</source>
        <translation>文件值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Device %1</source>
        <translation>设备 %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device %1 (reference)</source>
        <translation>设备 %1（参考）</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Result</source>
        <translation>结果</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply selected</source>
        <translation>应用所选</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save differences...</source>
        <translation>保存差异...</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>The device is not connected</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Reading the device...</source>
        <translation>正在读取设备...</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Reading the device failed: %1</source>
        <translation>读取设备失败：%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>a read was not answered</source>
        <translation>有读取未得到应答</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Entries of the file not compared: %1</source>
        <translation>文件中未比较的条目：%1</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Differs</source>
        <translation>不同</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Same</source>
        <translation>相同</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>device value refused: %1</source>
        <translation>设备值不被接受：%1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>reference value refused: %1 (not written)</source>
        <translation>参考值被拒绝：%1（不写入）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>file value refused: %1 (not written)</source>
        <translation>文件值不被接受：%1（未写入）</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>%1 entries compared, %2 differ, %3 checked</source>
        <translation>已比较 %1 个条目，%2 个不同，已勾选 %3 个</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Verified: %1, read-back differs: %2, failed: %3, not written: %4</source>
        <translation>已校验：%1，回读不同：%2，失败：%3，未写入：%4</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>No entry differs</source>
        <translation>没有不同的条目</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Save differences</source>
        <translation>保存差异</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Saved %1 differing entries to %2</source>
        <translation>已将 %1 个不同条目保存到 %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Saving failed: %1</source>
        <translation>保存失败：%1</translation>
    </message>
</context>
<context>
    <name>PasswordPrompt</name>
    <message>
        <location filename="../../app/pages/passwordprompt.cpp" line="+25"/>
        <source>Password Error</source>
        <translation>密码错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please try again!</source>
        <translation>请重试！</translation>
    </message>
</context>
<context>
    <name>ProductModelDialog</name>
    <message>
        <location filename="../../app/forms/productmodeldialog.ui" line="+9"/>
        <source>Model Update</source>
        <translation>型号更新</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Product Model</source>
        <translation>产品型号</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>RangeHint</name>
    <message>
        <location filename="../../app/pages/rangehint.cpp" line="+42"/>
        <source>Range: %1 to %2</source>
        <translation>范围：%1 至 %2</translation>
    </message>
</context>
<context>
    <name>RecorderController</name>
    <message>
        <location filename="../../model/recordercontroller.cpp" line="+37"/>
        <source>No file chosen</source>
        <translation>未选择文件</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cannot open %1 for writing: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>RecorderPanel</name>
    <message>
        <location filename="../../app/diag/recorderpanel.cpp" line="+145"/>
        <location line="+154"/>
        <source>Record to</source>
        <translation>记录到</translation>
    </message>
    <message>
        <location line="-152"/>
        <location line="+153"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV 文件 (*.csv)</translation>
    </message>
    <message>
        <location line="-135"/>
        <source>Recorder</source>
        <translation>记录器</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Registers</source>
        <translation>寄存器</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+23"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location line="-22"/>
        <source>By hand</source>
        <translation>手动</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+4"/>
        <source>Bit change</source>
        <translation>位变化</translation>
    </message>
    <message>
        <location line="-3"/>
        <location line="+4"/>
        <source>Rises to level</source>
        <translation>上升到阈值</translation>
    </message>
    <message>
        <location line="-3"/>
        <location line="+4"/>
        <source>Falls to level</source>
        <translation>下降到阈值</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>By hand or duration</source>
        <translation>手动或按时长</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Trigger register</source>
        <translation>触发寄存器</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bit mask</source>
        <translation>位掩码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Level</source>
        <translation>阈值</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pre-trigger</source>
        <translation>预触发</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Duration (0: no limit)</source>
        <translation>时长（0：不限）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <location line="+87"/>
        <source>Record</source>
        <translation>记录</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Arm</source>
        <translation>待触发</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n chosen</source>
        <translation>
            <numerusform>已选 %n 个</numerusform>
        </translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Not started: %1</source>
        <translation>未开始：%1</translation>
    </message>
</context>
<context>
    <name>RecorderStatus</name>
    <message>
        <location filename="../../app/diag/recorderstatus.cpp" line="+41"/>
        <source>Not recording</source>
        <translation>未记录</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Armed, waiting for the trigger</source>
        <translation>已就绪，等待触发</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Recording: %1 s, %2 rows, %3</source>
        <translation>正在记录：%1 s，%2 行，%3</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Stopped: %1</source>
        <translation>已停止：%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Finished: %1 rows, %2 in %3</source>
        <translation>已完成：%1 行，%2，文件 %3</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Recorder</source>
        <translation>记录器</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>RegisterMap</name>
    <message>
        <location filename="../../model/registermap.cpp" line="+323"/>
        <source>%1 is not one of %2</source>
        <translation>%1 不是 %2 之一</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 is outside %2 to %3</source>
        <translation>%1 超出 %2 至 %3 的范围</translation>
    </message>
</context>
<context>
    <name>RegisterTable</name>
    <message>
        <location filename="../../model/registertable.h" line="+35"/>
        <source>Pos Reached</source>
        <translation>位置到达</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Speed Reached</source>
        <translation>速度到达</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Speed Zero</source>
        <translation>零速</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Force Reached</source>
        <translation>力矩到达</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ready</source>
        <translation>准备完成</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+269"/>
        <source>Over Limit Min</source>
        <translation>超下限</translation>
    </message>
    <message>
        <location line="-268"/>
        <location line="+270"/>
        <source>Over Limit Max</source>
        <translation>超上限</translation>
    </message>
    <message>
        <location line="-269"/>
        <location line="+39"/>
        <source>Curve Plan</source>
        <translation>曲线规划</translation>
    </message>
    <message>
        <location line="-38"/>
        <source>Over Speed</source>
        <translation>超速</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Over Current</source>
        <translation>过流</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Over Voltage</source>
        <translation>过压</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Under Voltage</source>
        <translation>欠压</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Over Temp</source>
        <translation>过温</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Under Temp</source>
        <translation>欠温</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hardware Error</source>
        <translation>硬件错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No Calibration</source>
        <translation>未校准</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SPI Communi.</source>
        <translation>SPI通讯</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Object Falling</source>
        <translation>物体掉落</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>0x01 Base Control</source>
        <translation>0x01 基础控制</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Base Control</source>
        <translation>基础控制</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x02 Multi Pos</source>
        <translation>0x02 多段点位</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multi Pos</source>
        <translation>多段点位</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x03 Digital I/O</source>
        <translation>0x03 数字IO</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Digital I/O</source>
        <translation>数字IO</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x04 Monitor</source>
        <translation>0x04 监控</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x05 Motor Base</source>
        <translation>0x05 电机基础</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motor Base</source>
        <translation>电机基础</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x06 Alarm Config</source>
        <translation>0x06 报警配置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x07 PID Gain</source>
        <translation>0x07 PID增益</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PID</source>
        <translation>PID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x08 Curve Plan</source>
        <translation>0x08 曲线规划</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>0x09 Zero Func</source>
        <translation>0x09 回零功能</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zero Func</source>
        <translation>回零功能</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x0A Communi.</source>
        <translation>0x0A 通讯</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Communi.</source>
        <translation>通讯</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x0B System</source>
        <translation>0x0B 系统</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <location line="+120"/>
        <source>Drive Enable</source>
        <translation>驱动使能</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motion Mode</source>
        <translation>运动模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motion Position</source>
        <translation>运动目标位置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motion Speed</source>
        <translation>运动速度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motion Force</source>
        <translation>运动力矩</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motion Up Slope</source>
        <translation>运动加速斜率</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motion Down Slope</source>
        <translation>运动减速斜率</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motion Start</source>
        <translation>运动启动</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Alarm Reset</source>
        <translation>报警复位</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Auto Calib Check</source>
        <translation>电机上电校准检测</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Auto Return Zero</source>
        <translation>电机上电回零</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Auto Enable</source>
        <translation>电机上电使能</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Direction</source>
        <translation>电机方向</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Movement Mode</source>
        <translation>电机运动方式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Lock Rotor Mode</source>
        <translation>电机堵转处理方式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Pos Ctrl Mode</source>
        <translation>电机位置控制模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save Parameters</source>
        <translation>保存参数</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Multi Pos Update Mode</source>
        <translation>多段点位更新模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Multi Pos Run Mode</source>
        <translation>多段点位运行模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Multi Pos Start Select</source>
        <translation>多段点位起始点</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multi Pos End Select</source>
        <translation>多段点位结束点</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multi Pos Resume Mode</source>
        <translation>多段点位恢复模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Multi Pos Run Cycle Num</source>
        <translation>多段点位循环次数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multi Pos Run Select</source>
        <translation>多段点位选段</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multi Pos Run</source>
        <translation>多段点位运行</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Multi Pos Stop</source>
        <translation>多段点位停止</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Buildin Auto Run</source>
        <translation>内置演示自动运行</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delay Time Unit</source>
        <translation>延时时间单位</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Digital IO Mode</source>
        <translation>数字IO模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>DIO Win Time</source>
        <translation>数字IO窗口时间</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Params Changed</source>
        <translation>参数已更改</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Status Bits</source>
        <translation>状态位</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alarm Code A</source>
        <translation>报警码 A</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alarm Code B</source>
        <translation>报警码 B</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Env Temperature</source>
        <translation>环境温度</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Act Motor Pos</source>
        <translation>实际电机位置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Act Motor Spd</source>
        <translation>实际电机速度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Act Motor Cur</source>
        <translation>实际电机电流</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Act User Pos</source>
        <translation>实际用户位置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multi Pos Run Status</source>
        <translation>多位置运行状态</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Multi Pos Current Cycle</source>
        <translation>多位置当前循环</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multi Pos Current Select</source>
        <translation>多位置当前点</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Motor Pos Min</source>
        <translation>电机位置最小值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Pos Max</source>
        <translation>电机位置最大值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pos Mapping Min</source>
        <translation>位置映射最小值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pos Mapping Max</source>
        <translation>位置映射最大值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pos Win</source>
        <translation>位置窗口</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pos Win Time</source>
        <translation>位置窗口时间</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motor Revolutions</source>
        <translation>电机转数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shaft Revolutions</source>
        <translation>输出轴转数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SPI Enco Resolution</source>
        <translation>SPI编码器分辨率</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ABS Enco Act Lines</source>
        <translation>ABZ编码器实际线数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motor SC Pulse</source>
        <translation>电机单圈脉冲数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enco Type</source>
        <translation>编码器类型</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Spd Max</source>
        <translation>电机最大速度</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Spd Mapping Min</source>
        <translation>速度映射最小值</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spd Mapping Max</source>
        <translation>速度映射最大值</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spd Win</source>
        <translation>速度窗口</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spd Win Time</source>
        <translation>速度窗口时间</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zero Spd Win</source>
        <translation>零速窗口</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zero Spd Win Time</source>
        <translation>零速窗口时间</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motor Cur Max</source>
        <translation>电机最大电流</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cur Mapping Min</source>
        <translation>电流映射最小值</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cur Mapping Max</source>
        <translation>电流映射最大值</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cur Win</source>
        <translation>电流窗口</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cur Win Time</source>
        <translation>电流窗口时间</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Over Spd Thrd</source>
        <translation>超速阈值</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Over Cur Thrd</source>
        <translation>过流阈值</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Curve Plan Thrd</source>
        <translation>曲线规划阈值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Under Temp Thrd</source>
        <translation>欠温阈值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Over Temp Thrd</source>
        <translation>过温阈值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Under Voltage Thrd</source>
        <translation>欠压阈值</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Over Voltage Thrd</source>
        <translation>过压阈值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Profile Type</source>
        <translation>电机规划曲线类型</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Acc Max</source>
        <translation>电机最大加速度</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Dec Max</source>
        <translation>电机最大减速度</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Jerk 1 Max</source>
        <translation>电机最大加加速度 1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Jerk 2 Max</source>
        <translation>电机最大加加速度 2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Motor Zero Dist</source>
        <translation>回零距离</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Spd</source>
        <translation>回零最大速度</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Cur</source>
        <translation>回零最大电流</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Acc</source>
        <translation>回零最大加速度</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Dec</source>
        <translation>回零最大减速度</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Jerk 1 Max</source>
        <translation>回零最大加加速度 1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Jerk 2 Max</source>
        <translation>回零最大加加速度 2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Timeout</source>
        <translation>回零超时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motor Zero Baud Timeout</source>
        <translation>回零堵转超时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motor Zero Mode</source>
        <translation>回零模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Profile Type</source>
        <translation>回零规划曲线类型</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Zero Fwd Offset</source>
        <translation>回零正向偏移</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zero Fwd Offset Timeout</source>
        <translation>回零正向偏移超时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zero Offset Reserved</source>
        <translation>回零偏移保留</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Zero Rev Offset</source>
        <translation>回零反向偏移</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zero Rev Offset Timeout</source>
        <translation>回零反向偏移超时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zero Command</source>
        <translation>回零命令</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Homing Direction</source>
        <translation>回零方向</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Slave ID</source>
        <translation>从站ID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Baud Rate</source>
        <translation>波特率</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Data Format</source>
        <translation>数据格式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Rersponse Cycle</source>
        <translation>响应周期</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Product Model</source>
        <translation>产品型号</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Product ID</source>
        <translation>产品ID</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Product SN</source>
        <translation>产品序列号</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Driver Version</source>
        <translation>驱动版本</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hardware Version</source>
        <translation>硬件版本</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Software Restart</source>
        <translation>软件重启</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Software Calibrate</source>
        <translation>软件校准</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restore</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Pos %1 Mode</source>
        <translation>点位 %1 模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pos %1</source>
        <translation>点位 %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pos %1 Speed</source>
        <translation>点位 %1 速度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pos %1 Force</source>
        <translation>点位 %1 力矩</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pos %1 Up Slope</source>
        <translation>点位 %1 加速斜率</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pos %1 Down Slope</source>
        <translation>点位 %1 减速斜率</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pos %1 Wait</source>
        <translation>点位 %1 等待时间</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Func DI %1</source>
        <translation>DI%1 功能</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Logic DI %1</source>
        <translation>DI%1 逻辑</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Func DO %1</source>
        <translation>DO%1 功能</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Logic DO %1</source>
        <translation>DO%1 逻辑</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 PID KP</source>
        <translation>%1 PID KP</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 PID KI</source>
        <translation>%1 PID KI</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 PID KD</source>
        <translation>%1 PID KD</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 Output Min</source>
        <translation>%1 输出最小值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 Output Max</source>
        <translation>%1 输出最大值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 Error Limit</source>
        <translation>%1 误差限幅</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 Integral Limit</source>
        <translation>%1 积分限幅</translation>
    </message>
</context>
<context>
    <name>SessionFinderLink</name>
    <message>
        <location filename="../../model/sessionfinderlink.cpp" line="+77"/>
        <source>the connection has ended</source>
        <translation>连接已结束</translation>
    </message>
</context>
<context>
    <name>SettingsTagWidget</name>
    <message>
        <location filename="../../app/forms/settingstagwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>SiderWidget</name>
    <message>
        <location filename="../../app/forms/siderwidget.ui" line="+7"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Base</source>
        <translation>基础</translation>
    </message>
    <message>
        <location line="+8"/>
        <location filename="../../app/pages/siderwidget.cpp" line="+57"/>
        <location line="+240"/>
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../../app/pages/siderwidget.cpp" line="-229"/>
        <location line="+127"/>
        <location line="+77"/>
        <location line="+21"/>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Enabled</source>
        <translation>已使能</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../../app/pages/siderwidget.cpp" line="-202"/>
        <location line="+106"/>
        <location line="+76"/>
        <location line="+21"/>
        <source>Enable</source>
        <translation>使能</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Pos Reached</source>
        <translation>位置到达</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Speed Reached</source>
        <translation>速度到达</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Speed Zero</source>
        <translation>零速</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Force Reached</source>
        <translation>力矩到达</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ready</source>
        <translation>准备完成</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Device Monitor</source>
        <translation>设备监控</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Temp.</source>
        <translation>温度</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Power Off Storage</source>
        <translation>掉电保存</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Param Changed</source>
        <translation>参数已修改</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Code A</source>
        <translation>代码A</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Code B</source>
        <translation>代码B</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Over Limit Min</source>
        <translation>超下限</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Over Limit Max</source>
        <translation>超上限</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Curve Plan</source>
        <translation>曲线规划</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Over Speed</source>
        <translation>超速</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Over Current</source>
        <translation>过流</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Over Voltage</source>
        <translation>过压</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Under Voltage</source>
        <translation>欠压</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Over Temp</source>
        <translation>过温</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Under Temp</source>
        <translation>欠温</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>HardWare Error</source>
        <translation>硬件错误</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>No Calibration</source>
        <translation>未校准</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>SPI Communi.</source>
        <translation>SPI通讯</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Object Falling</source>
        <translation>物体掉落</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <location filename="../../app/pages/siderwidget.cpp" line="-237"/>
        <location line="+109"/>
        <location line="+127"/>
        <location line="+4"/>
        <source>Connecting</source>
        <translation>连接中</translation>
    </message>
    <message>
        <location line="-229"/>
        <location line="+114"/>
        <location line="+90"/>
        <location line="+21"/>
        <source>Disconnect</source>
        <translation>断开</translation>
    </message>
    <message>
        <location line="-202"/>
        <location line="+182"/>
        <location line="+21"/>
        <source>Disable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <location line="-239"/>
        <location line="+242"/>
        <source>Disconnected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <location line="-242"/>
        <source>Adapter unplugged</source>
        <translation>适配器已拔出</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>This connection mode is not available</source>
        <translation>此连接方式不可用</translation>
    </message>
</context>
<context>
    <name>SysSettingsTabWidget</name>
    <message>
        <location filename="../../app/forms/syssettingstabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>System Management</source>
        <translation>系统管理</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Software Restart</source>
        <translation>软件重启</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Restart</source>
        <comment>Software Restart</comment>
        <translation>重启</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Software Calibrate</source>
        <translation>软件校准</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Calibrate</source>
        <translation>校准</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+7"/>
        <source>Restore</source>
        <translation>恢复出厂</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Config Manager (Experimental Features)</source>
        <translation>配置管理（实验功能）</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>System Update</source>
        <translation>系统升级</translation>
    </message>
    <message>
        <location filename="../../app/update/syssettingstabwidget.cpp" line="+126"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location line="-24"/>
        <source>The connection did not end within %1 s.</source>
        <translation>连接未能在 %1 秒内结束。</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Product software calibration</source>
        <translation>产品软件校准</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Are you sure to calibrate now?</source>
        <translation>确定现在进行校准吗？</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Product restore</source>
        <translation>产品恢复出厂</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Are you sure to restore now?</source>
        <translation>确定现在恢复出厂设置吗？</translation>
    </message>
</context>
<context>
    <name>Tarvik::LocalizedString</name>
    <message>
        <location filename="../../model/registercodes.h" line="+111"/>
        <source>Undefine</source>
        <comment>DIFunc</comment>
        <translation>未定义</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enable</source>
        <comment>DIFunc</comment>
        <translation>使能</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AlarmReset</source>
        <comment>DIFunc</comment>
        <translation>报警复位</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MultiPosSelec1</source>
        <comment>DIFunc</comment>
        <translation>多段点位选段1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MultiPosSelec2</source>
        <comment>DIFunc</comment>
        <translation>多段点位选段2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MultiPosSelec3</source>
        <comment>DIFunc</comment>
        <translation>多段点位选段3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MultiPosSelec4</source>
        <comment>DIFunc</comment>
        <translation>多段点位选段4</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pause</source>
        <comment>DIFunc</comment>
        <translation>暂停</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MultiPosEnable</source>
        <comment>DIFunc</comment>
        <translation>多段点位使能</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OriginSet</source>
        <comment>DIFunc</comment>
        <translation>设置零点</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OriginEnable</source>
        <comment>DIFunc</comment>
        <translation>回零使能</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OriginCondition</source>
        <comment>DIFunc</comment>
        <translation>回零条件</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Low</source>
        <comment>DILogic</comment>
        <translation>低电平有效</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>High</source>
        <comment>DILogic</comment>
        <translation>高电平有效</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RisingEdge</source>
        <comment>DILogic</comment>
        <translation>上升沿有效</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DescendingEdge</source>
        <comment>DILogic</comment>
        <translation>下降沿有效</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AllEdge</source>
        <comment>DILogic</comment>
        <translation>上升沿下降沿均有效</translation>
    </message>
    <message>
        <location line="-25"/>
        <source>Only RTU</source>
        <comment>DIOMode</comment>
        <translation>仅RTU</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Only DIO</source>
        <comment>DIOMode</comment>
        <translation>仅数字IO</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RTU And DIO</source>
        <comment>DIOMode</comment>
        <translation>RTU与数字IO</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Undefine</source>
        <comment>DOFunc</comment>
        <translation>未定义</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PosReached</source>
        <comment>DOFunc</comment>
        <translation>位置到达</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ForceReached</source>
        <comment>DOFunc</comment>
        <translation>力矩到达</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MotorReady</source>
        <comment>DOFunc</comment>
        <translation>准备完成</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AlarmFalling</source>
        <comment>DOFunc</comment>
        <translation>掉落报警</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Low</source>
        <comment>DOLogic</comment>
        <translation>低电平有效</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>High</source>
        <comment>DOLogic</comment>
        <translation>高电平有效</translation>
    </message>
    <message>
        <location line="-110"/>
        <source>Manual</source>
        <comment>Zero_Manual</comment>
        <translation>手动</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Auto</source>
        <comment>Zero_Auto</comment>
        <translation>自动</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Recip</source>
        <comment>Zero_Recip</comment>
        <translation>往复</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Undefined</source>
        <comment>Zero_Undefined</comment>
        <translation>未定义</translation>
    </message>
    <message>
        <location line="+108"/>
        <source>ABZ</source>
        <comment>EncoderType_ABZ</comment>
        <translation>ABZ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SPI</source>
        <comment>EncoderType_SPI</comment>
        <translation>SPI</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ABZ&amp;SPI</source>
        <comment>EncoderType_ABZ_SPI</comment>
        <translation>ABZ&amp;SPI</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Undefined</source>
        <comment>EncoderType_Undefined</comment>
        <translation>未定义</translation>
    </message>
    <message>
        <location line="-54"/>
        <source>Absolute</source>
        <comment>MovementMode_Absolute</comment>
        <translation>绝对模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Relative</source>
        <comment>MovementMode_Relative</comment>
        <translation>相对模式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Speed</source>
        <comment>MovementMode_Speed</comment>
        <translation>速度模式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Torque</source>
        <comment>MovementMode_Torque</comment>
        <translation>转矩模式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Force Control</source>
        <comment>MovementMode_ForceControl</comment>
        <translation>力控模式</translation>
    </message>
    <message>
        <location line="-49"/>
        <source>Pulse</source>
        <comment>PosCtrlMode_Pulse</comment>
        <translation>脉冲</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stroke</source>
        <comment>PosCtrlMode_Stroke</comment>
        <translation>行程</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gear</source>
        <comment>PosCtrlMode_Gear</comment>
        <translation>电子齿轮</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ratio</source>
        <comment>PosCtrlMode_Ratio</comment>
        <translation>比例</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Undefined</source>
        <comment>PosCtrlMode_Undefined</comment>
        <translation>未定义</translation>
    </message>
    <message>
        <location line="+94"/>
        <source>None</source>
        <comment>ProfileType_None</comment>
        <translation>无规划</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Linear</source>
        <comment>ProfileType_Linear</comment>
        <translation>T型曲线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>S-Curve</source>
        <comment>ProfileType_SCurve</comment>
        <translation>S型曲线</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Undefined</source>
        <comment>ProfileType_Undefined</comment>
        <translation>未定义</translation>
    </message>
    <message>
        <location line="-81"/>
        <source>Continue</source>
        <comment>ResumeMode_Continue</comment>
        <translation>继续运行</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Restart</source>
        <comment>ResumeMode_Restart</comment>
        <translation>重新开始</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>Sequence</source>
        <comment>RunMode_Sequence</comment>
        <translation>序列运动</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cycle</source>
        <comment>RunMode_Cycle</comment>
        <translation>循环运动</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Selection</source>
        <comment>RunMode_Selection</comment>
        <translation>选段运动</translation>
    </message>
    <message>
        <location line="-13"/>
        <source>Immediate</source>
        <comment>UpdateMode_Immediate</comment>
        <translation>立即更新</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ignored</source>
        <comment>UpdateMode_Ignored</comment>
        <translation>忽略更新</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delayed</source>
        <comment>UpdateMode_Delayed</comment>
        <translation>延时更新</translation>
    </message>
    <message>
        <location line="-34"/>
        <source>Disabled</source>
        <comment>Switch</comment>
        <translation>禁用</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enabled</source>
        <comment>Switch</comment>
        <translation>启用</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Direction 1</source>
        <comment>Direction</comment>
        <translation>方向 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Direction 2</source>
        <comment>Direction</comment>
        <translation>方向 2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Absolute</source>
        <comment>AbsInc</comment>
        <translation>绝对</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Increment</source>
        <comment>AbsInc</comment>
        <translation>增量</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Continue</source>
        <comment>LockRotor</comment>
        <translation>继续</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Release</source>
        <comment>LockRotor</comment>
        <translation>释放</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hold</source>
        <comment>LockRotor</comment>
        <translation>保持</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Idle</source>
        <comment>RunStatus</comment>
        <translation>空闲</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Running</source>
        <comment>RunStatus</comment>
        <translation>运行中</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Stopped</source>
        <comment>RunStatus</comment>
        <translation>已停止</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>Torque</source>
        <comment>ZeroMode</comment>
        <translation>力矩</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Condition</source>
        <comment>ZeroMode</comment>
        <translation>条件</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Forward Zero Run</source>
        <comment>ZeroCommand</comment>
        <translation>正向回零</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Set Origin</source>
        <comment>ZeroCommand</comment>
        <translation>设置原点</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reciprocating Zero Run</source>
        <comment>ZeroCommand</comment>
        <translation>往复回零</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Execute</source>
        <comment>Command</comment>
        <translation>执行</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>8 data bits, no parity, 2 stop bits</source>
        <comment>DataFormat</comment>
        <translation>8 数据位，无校验，2 停止位</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>8 data bits, no parity, 1 stop bit</source>
        <comment>DataFormat</comment>
        <translation>8 数据位，无校验，1 停止位</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>8 data bits, odd parity, 1 stop bit</source>
        <comment>DataFormat</comment>
        <translation>8 数据位，奇校验，1 停止位</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>8 data bits, even parity, 1 stop bit</source>
        <comment>DataFormat</comment>
        <translation>8 数据位，偶校验，1 停止位</translation>
    </message>
</context>
<context>
    <name>TrafficLog</name>
    <message>
        <location filename="../../model/trafficlog.cpp" line="+55"/>
        <source>03 Read</source>
        <translation>03 读</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>06 Write</source>
        <translation>06 写</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>16 Write multiple</source>
        <translation>16 写多个</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>23 Write and read</source>
        <translation>23 写并读</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>OK</source>
        <translation>成功</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>exception %1 (%2)</source>
        <translation>异常 %1（%2）</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>id %1</source>
        <translation>站号 %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>write %1: %2</source>
        <translation>写 %1：%2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>read %1</source>
        <translation>读 %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>sent %1</source>
        <translation>发送 %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>received %1</source>
        <translation>接收 %1</translation>
    </message>
</context>
<context>
    <name>TrafficTableModel</name>
    <message>
        <location filename="../../app/diag/traffictablemodel.cpp" line="+57"/>
        <location line="+4"/>
        <source>W %1</source>
        <translation>写 %1</translation>
    </message>
    <message>
        <location line="-2"/>
        <location line="+4"/>
        <source>R %1</source>
        <translation>读 %1</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Function</source>
        <translation>功能码</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Registers</source>
        <translation>寄存器</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Values</source>
        <translation>数值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Round trip (ms)</source>
        <translation>往返时间 (ms)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Result</source>
        <translation>结果</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Request bytes</source>
        <translation>请求字节</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reply bytes</source>
        <translation>应答字节</translation>
    </message>
</context>
<context>
    <name>TrafficView</name>
    <message>
        <location filename="../../app/diag/trafficview.cpp" line="+136"/>
        <source>All functions</source>
        <translation>全部功能码</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Addresses</source>
        <translation>地址</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Failures only</source>
        <translation>仅失败</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+44"/>
        <source>Resume</source>
        <translation>继续</translation>
    </message>
    <message>
        <location line="-44"/>
        <location line="+44"/>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <location line="-43"/>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save...</source>
        <translation>保存...</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+92"/>
        <source>%1 of %2 entries</source>
        <translation>%1 / %2 条</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Save traffic</source>
        <translation>保存通信记录</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Text files (*.txt)</source>
        <translation>文本文件 (*.txt)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Saving the traffic failed: %1</source>
        <translation>保存通信记录失败：%1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Traffic saved to %1</source>
        <translation>通信记录已保存到 %1</translation>
    </message>
</context>
<context>
    <name>UpdateWidget</name>
    <message>
        <location filename="../../app/forms/updatewidget.ui" line="+17"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Baud Rate</source>
        <translation>波特率</translation>
    </message>
    <message>
        <location line="+65"/>
        <location filename="../../app/update/updatewidget.cpp" line="+96"/>
        <location line="+256"/>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Load</source>
        <translation>加载</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Update</source>
        <translation>升级</translation>
    </message>
    <message>
        <location filename="../../app/update/updatewidget.cpp" line="-256"/>
        <location line="+220"/>
        <location line="+28"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="-91"/>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tarvik MD5(*.md5)</source>
        <translation>Tarvik MD5文件(*.md5)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>MD5 file saved successfully!</source>
        <translation>MD5文件保存成功！</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+2"/>
        <source>Can not write data to file!</source>
        <translation>无法写入文件！</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Load File</source>
        <translation>加载文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tarvik Driver(*.bin)</source>
        <translation>Tarvik 驱动程序(*.bin)</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Can not open the file!</source>
        <translation>无法打开文件！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>File loaded successfully!</source>
        <translation>文件加载成功！</translation>
    </message>
    <message>
        <location line="-43"/>
        <location line="+59"/>
        <location line="+11"/>
        <location line="+179"/>
        <location line="+8"/>
        <location line="+5"/>
        <location line="+5"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="-207"/>
        <source>The device port cannot be empty</source>
        <translation>设备端口不能为空</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Please choice the device port!</source>
        <translation>请选择设备端口！</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Serial port opening failed</source>
        <translation>串口打开失败</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please check if the serial port is already occupied!</source>
        <translation>请检查串口是否已被占用！</translation>
    </message>
    <message>
        <location line="+176"/>
        <source>Nothing was saved to power-off storage.</source>
        <translation>未保存到掉电存储。</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+10"/>
        <source>Update failed</source>
        <translation>升级失败</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Please check if the link is normal and try again!</source>
        <translation>请检查链路是否正常后重试！</translation>
    </message>
    <message>
        <location line="-120"/>
        <source>The program is being updated, please wait...</source>
        <translation>程序正在升级，请稍候...</translation>
    </message>
    <message>
        <location line="+83"/>
        <location line="+24"/>
        <location line="+5"/>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-78"/>
        <location line="+73"/>
        <location line="+5"/>
        <source>Update succeeded</source>
        <translation>升级成功</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Please wait for the motor to start automatically!</source>
        <translation>请等待电机自动启动！</translation>
    </message>
    <message>
        <location line="-440"/>
        <source>The device must be in its boot loader to receive the firmware. With a Modbus connection, the parameters are backed up first and can be restored after the update.</source>
        <translation>设备必须处于引导程序中才能接收固件。有 Modbus 连接时，会先备份参数，升级后可以恢复。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Send the restart command first and wait for the boot loader</source>
        <translation>先发送重启命令并等待引导程序</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>The backup of the parameters is kept in %1</source>
        <translation>参数备份保存在 %1</translation>
    </message>
    <message>
        <location line="+398"/>
        <source>The firmware was not sent.</source>
        <translation>固件未发送。</translation>
    </message>
    <message>
        <location line="-58"/>
        <source>Driver version: %1 → %2</source>
        <translation>驱动版本：%1 → %2</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>The firmware was sent, but the device could not be checked</source>
        <translation>固件已发送，但无法检查设备</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>All parameters match the backup.</source>
        <translation>所有参数与备份一致。</translation>
    </message>
    <message numerus="yes">
        <location line="-82"/>
        <source>and %n more</source>
        <translation>
            <numerusform>以及另外 %n 项</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>%n parameter(s) differ from the backup. Restore them?</source>
        <translation>
            <numerusform>%n 个参数与备份不同。是否恢复？</numerusform>
        </translation>
    </message>
    <message>
        <location line="+39"/>
        <source>%1 of %2 parameters restored and read back.</source>
        <translation>已恢复并回读 %2 个参数中的 %1 个。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>They were saved to power-off storage.</source>
        <translation>已保存到掉电存储。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Parameters restored</source>
        <translation>参数已恢复</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Not every parameter was restored</source>
        <translation>并非所有参数都已恢复</translation>
    </message>
    <message>
        <location line="-412"/>
        <source>Connected on %1: the update ends this connection, backs up the parameters, restarts the device into its boot loader, sends the firmware on the same port and connects again.</source>
        <translation>已通过 %1 连接：升级将结束此连接，备份参数，重启设备进入引导程序，在同一端口发送固件，然后重新连接。</translation>
    </message>
    <message>
        <location line="+111"/>
        <source>The firmware update is using %1; connect once it has finished.</source>
        <translation>固件升级正在使用 %1；请在升级完成后再连接。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The update panel closed %1: the connection uses it.</source>
        <translation>升级面板已关闭 %1：连接将使用该端口。</translation>
    </message>
</context>
<context>
    <name>ValueDialog</name>
    <message>
        <location filename="../../app/forms/valuedialog.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Current Value</source>
        <translation>当前值</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>New Value</source>
        <translation>新值</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>VirtualGripperWidget</name>
    <message>
        <location filename="../../app/forms/virtualgripperwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Connect Settings - Virtual Gripper</source>
        <translation>连接设置 - 虚拟夹爪</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A simulated gripper runs inside this program; no hardware is needed.</source>
        <translation>本程序内运行一个虚拟夹爪，无需任何硬件。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Device ID</source>
        <translation>设备ID</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Device Num</source>
        <translation>设备数量</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <location filename="../../app/connect/virtualgripperwidget.cpp" line="+52"/>
        <source>The virtual gripper could not start.</source>
        <translation>虚拟夹爪无法启动。</translation>
    </message>
</context>
<context>
    <name>YmodemFileReceive</name>
    <message>
        <location filename="../../transfer/ymodemfilereceive.cpp" line="+41"/>
        <source>The peer sent no usable file name</source>
        <translation>对方未发送可用的文件名</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Cannot write %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>YmodemFileTransmit</name>
    <message>
        <location filename="../../transfer/ymodemfiletransmit.cpp" line="+48"/>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The file name is too long for the header block</source>
        <translation>文件名过长，无法放入头数据块</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The file changed while it was being sent</source>
        <translation>文件在发送过程中发生了变化</translation>
    </message>
</context>
<context>
    <name>YmodemSerialTransfer</name>
    <message>
        <location filename="../../transfer/ymodemserialtransfer.cpp" line="+81"/>
        <source>A transfer is already running</source>
        <translation>已有传输正在进行</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Cancelled here; the peer was told to stop</source>
        <translation>已在本端取消；已通知对方停止</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The serial line went away (%1)</source>
        <translation>串口线路已断开（%1）</translation>
    </message>
    <message>
        <location line="+94"/>
        <source>The peer cancelled the transfer</source>
        <translation>对方取消了传输</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Nobody on the line asked for the transfer</source>
        <translation>线路上无人请求传输</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The peer stopped answering</source>
        <translation>对方停止了应答</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Too many errors: the peer refused or repeated too often</source>
        <translation>错误过多：对方拒绝或重发次数过多</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The transfer failed</source>
        <translation>传输失败</translation>
    </message>
</context>
<context>
    <name>ZeroFuncTabWidget</name>
    <message>
        <location filename="../../app/forms/zerofunctabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Zero Point Operation</source>
        <translation>零点操作</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Forward Zero</source>
        <translation>正向回零</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+14"/>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>Reciprocate Zero</source>
        <translation>往复回零</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Origin Set</source>
        <translation>设置原点</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+200"/>
        <location line="+50"/>
        <location line="+112"/>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <location line="-352"/>
        <source>Zero Parameters</source>
        <translation>回零参数</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Zero Distance</source>
        <translation>回零距离</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Zero Speed Max</source>
        <translation>回零最大速度</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>0.01 r/s</source>
        <translation>0.01 r/s</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Zero Current Max</source>
        <translation>回零最大电流</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>0.01 A</source>
        <translation>0.01 A</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Zero Acc Max</source>
        <translation>回零最大加速度</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+18"/>
        <source>0.01 r/s²</source>
        <translation>0.01 r/s²</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Zero Dec Max</source>
        <translation>回零最大减速度</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Zero Jerk 1 Max</source>
        <translation>回零最大加加速度1</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+18"/>
        <source>0.01 r/s³</source>
        <translation>0.01 r/s³</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Zero Jerk 2 Max</source>
        <translation>回零最大加加速度2</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Zero Timeout</source>
        <translation>回零超时</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+18"/>
        <location line="+126"/>
        <location line="+36"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location line="-173"/>
        <source>Zero Baundary Timeout</source>
        <translation>回零边界超时</translation>
    </message>
    <message>
        <location line="+33"/>
        <location line="+50"/>
        <location line="+112"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location line="-143"/>
        <source>Zero Curve Plan</source>
        <translation>回零曲线规划</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Zero Profile Type</source>
        <translation>回零规划类型</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Zero Offset Compensation</source>
        <translation>零点偏移补偿</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Zero Forward Offset</source>
        <translation>回零正向偏移</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Zero Forward Offset Timeout</source>
        <translation>回零正向偏移超时</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Zero Reverse Offset</source>
        <translation>回零反向偏移</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Zero Reverse Offset Timeout</source>
        <translation>回零反向偏移超时</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Zero Direction</source>
        <translation>回零方向</translation>
    </message>
    <message>
        <location line="+23"/>
        <location line="+37"/>
        <source>QToolButton{background: #656566;}
QToolButton:pressed{background-color: #444444;}</source>
        <translation>QToolButton{background: #656566;}
QToolButton:pressed{background-color: #444444;}</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Zero Mode</source>
        <translation>回零模式</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Torque</source>
        <comment>ZeroModeForce</comment>
        <translation>转矩</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Condition</source>
        <comment>ZeroModeCondition</comment>
        <translation>条件</translation>
    </message>
    <message>
        <location line="-107"/>
        <source>Inner grip: the jaws close onto the part</source>
        <translation>外夹：夹爪向内夹紧工件</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Outer grip: the jaws open against the part</source>
        <translation>内撑：夹爪向外撑紧工件</translation>
    </message>
</context>
</TS>
